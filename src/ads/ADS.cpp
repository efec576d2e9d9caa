#include "ads/ADS.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void ADS::OnSdkInitializedEvent(const AdConfiguration& /*configuration*/) {}
void ADS::VisitFields(FieldVisitor& /*v*/) {}
void ADS::OnStart() {}
void ADS::OnApplicationFocus(bool /*focused*/) {}

}  // namespace rb
