#pragma once

namespace rb {

/// Behaviour of the local test ad network (settings "testAdNetwork.*").
struct TestAdNetworkSettings {
    /// Share of loads that succeed, 0..1 (1: every load fills, 0: every load fails).
    double fillRate = 1.0;
    /// Seconds of game time between a load call and its outcome, >= 0.
    double loadLatencySeconds = 0.5;
    /// Share of shows of a ready ad that fail to display, 0..1.
    double displayFailureRate = 0.0;
    /// Consent-dialog state reported at initialisation: 0 not determined, 1 applies,
    /// 2 does not apply.
    int consentDialogState = 2;
    /// Seconds after which the test ad, the consent dialog and the rating dialog close by
    /// themselves, >= 0; 0: only the player or a script closes them.
    double autoCloseSeconds = 3.0;

    bool operator==(const TestAdNetworkSettings&) const = default;
};

}  // namespace rb
