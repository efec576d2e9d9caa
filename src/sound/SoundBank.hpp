#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.hpp"

namespace rb {

/// The game's sounds, made by our synthesizer when first asked for and then shared by every
/// scene of the process (a few milliseconds, once). Names:
/// "swing"; hits "hit_chainsaw", "hit_saber", "hit_hammer", "hit_punch" (no weapon);
/// "part_break", "knockout", "victory", "failure", "card_fit", "tap", "ad_open", "ad_close";
/// the quiet loop "music".
class SoundBank {
  public:
    /// Every clip, synthesized on the first call (thread-safe).
    static std::shared_ptr<const std::vector<AudioClip>> Shared();
    /// Synthesizes every clip anew (benchmarks, tools).
    static std::vector<AudioClip> Make();
    /// The hit sound of a weapon by its part tag ("Jainsaw", "Sabel", "Hammer"; anything else:
    /// the bare punch).
    static std::string_view HitFor(std::string_view weaponTag);
};

}  // namespace rb
