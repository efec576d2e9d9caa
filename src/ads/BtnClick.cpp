#include "ads/BtnClick.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void BtnClick::OnClick() {}

}  // namespace rb
