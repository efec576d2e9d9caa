#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/services/SettingsLoader.hpp"
#include "support/TempDir.hpp"

namespace rb {
namespace {

// Every rejected value below carries this marker; no error text may contain it.
const std::string kMarker = "S3CR3T";
// The accepted length is 86 characters; the cases below reject 85 and 87.
const std::string kGoodKey = std::string(86, 'A');

// A complete valid file that the tests start from. The latency is written as the integer 1 on
// purpose, since a whole number must be accepted where a fraction is allowed.
nlohmann::json GoodFile() {
    return {{"ads",
             {{"sdkKey", kGoodKey},
              {"bannerAdUnitId", "0123456789abcdef"},
              {"interstitialAdUnitId", "0123456789ABCDEF"},
              {"rewardedAdUnitId", "fedcba9876543210"}}},
            {"testAdNetwork",
             {{"fillRate", 0.5},
              {"loadLatencySeconds", 1},
              {"displayFailureRate", 0.25},
              {"consentDialogState", 1},
              {"autoCloseSeconds", 4.5}}},
            {"dataDirectory", "/tmp/ragbots"}};
}

// Returns a reader that answers from the map and gives null for an unset name. The map is shared
// so that copies of the reader use the same strings and the returned pointers stay valid as long
// as one copy lives.
EnvironmentReader Env(std::map<std::string, std::string> values) {
    auto shared = std::make_shared<std::map<std::string, std::string>>(std::move(values));
    return [shared](const char* name) -> const char* {
        auto it = shared->find(name);
        return it == shared->end() ? nullptr : it->second.c_str();
    };
}

// Applies the text directly, without the environment, the options or the final check for missing
// values. Errors can therefore come from the text alone.
SettingsResult FromText(const std::string& text) {
    SettingsResult result;
    SettingsLoader::ApplyFileText(text, "settings file test.json", result.settings, result.errors);
    return result;
}

TEST(SettingsLoader, ShippedFileIsValid) {
    const auto result = SettingsLoader::Load({SettingsLoader::DefaultPath(), {}, {}});
    EXPECT_TRUE(result.Ok()) << result.ErrorText();
    EXPECT_TRUE(SettingsLoader::IsValidSdkKey(result.settings.ads.sdkKey));
    EXPECT_TRUE(SettingsLoader::IsValidAdUnitId(result.settings.ads.rewardedAdUnitId));
}

TEST(SettingsLoader, ReadsEveryValueFromTheFile) {
    const auto result = FromText(GoodFile().dump());
    ASSERT_TRUE(result.Ok()) << result.ErrorText();
    const Settings& s = result.settings;
    EXPECT_EQ(s.ads.sdkKey, kGoodKey);
    // Upper-case hex digits are accepted and kept as written.
    EXPECT_EQ(s.ads.interstitialAdUnitId, "0123456789ABCDEF");
    // Compares the whole group at once; the second value is the integer 1 from the file read as
    // 1.0.
    EXPECT_EQ(s.testAdNetwork, (TestAdNetworkSettings{0.5, 1.0, 0.25, 1, 4.5}));
    EXPECT_EQ(s.dataDirectory, "/tmp/ragbots");
}

TEST(SettingsLoader, LaterSourcesOverrideEarlierOnes) {
    test::TempDir dir;
    const std::string path = dir.File("settings.json");
    std::ofstream(path) << GoodFile().dump();
    // 85 letters and an underscore give the required 86, which also shows that an underscore is
    // allowed.
    const std::string envKey = std::string(85, 'e') + "_";
    // The fill rate is 0.5 in the file, 0.75 in the environment and 0 in the options, so it ends
    // at 0. The key comes from the environment, and the empty directory variable leaves the file's
    // value in place.
    const auto result = SettingsLoader::Load(
        {path,
         Env({{"RAGBOTS_ADS_SDK_KEY", envKey},
              {"RAGBOTS_TEST_AD_NETWORK_FILL_RATE", "0.75"},
              {"RAGBOTS_DATA_DIRECTORY", ""}}),  // empty counts as unset
         {"testAdNetwork.fillRate=0", "ads.rewardedAdUnitId=00000000000000ff"}});
    ASSERT_TRUE(result.Ok()) << result.ErrorText();
    EXPECT_EQ(result.settings.ads.sdkKey, envKey);
    EXPECT_EQ(result.settings.testAdNetwork.fillRate, 0.0);
    EXPECT_EQ(result.settings.ads.rewardedAdUnitId, "00000000000000ff");
    EXPECT_EQ(result.settings.dataDirectory, "/tmp/ragbots");
}

// One rejected input together with the error it must cause. An empty setting means that the error
// must name no setting, as with broken JSON or an option without an equals sign.
struct BadCase {
    const char* name;
    std::string fileText;  // empty: the good file
    std::map<std::string, std::string> env;
    std::vector<std::string> options;
    std::string setting;  // expected in the error
    std::string source;   // expected start of the error's source
};

// Changes one value in the good file so that it is the only fault. An empty section name puts the
// key at the top level, and a key that does not exist yet is added.
std::string WithFile(const std::string& section, const std::string& key, nlohmann::json value) {
    auto file = GoodFile();
    if (section.empty())
        file[key] = std::move(value);
    else
        file[section][key] = std::move(value);
    return file.dump();
}

TEST(SettingsLoader, BadValueIsRejectedNamingSettingAndSourceWithoutEchoingIt) {
    // Marks the cases whose error comes from the file. The real path is known only inside the
    // loop, so this text is swapped for it there.
    const std::string file = "settings file test.json";
    const std::string shortKey = kMarker + std::string(79, 'a');  // 85 characters
    // Marker, dash and 79 letters make exactly 86 characters, so the dash is the only reason to
    // refuse it.
    const std::string dashKey = kMarker + "-" + std::string(79, 'a');
    // 6 characters of marker and 81 letters make 87, one too many.
    const std::string longKey = kMarker + std::string(81, 'a');
    // Each row breaks one rule: length, alphabet, type, range, unknown or repeated key, or file
    // structure. Numbers given as text in the file are refused, while the environment and options
    // are text by nature and must parse completely, so trailing characters and "nan" fail. Options
    // are numbered from 1, so a good first option followed by a bad one is reported as option 2.
    const BadCase cases[] = {
        {"key too short", WithFile("ads", "sdkKey", shortKey), {}, {}, "ads.sdkKey", file},
        {"key too long", WithFile("ads", "sdkKey", longKey), {}, {}, "ads.sdkKey", file},
        {"key with a dash", WithFile("ads", "sdkKey", dashKey), {}, {}, "ads.sdkKey", file},
        {"key not a string", WithFile("ads", "sdkKey", 5), {}, {}, "ads.sdkKey", file},
        {"banner id not hex",
         WithFile("ads", "bannerAdUnitId", kMarker + "0123456789"),
         {},
         {},
         "ads.bannerAdUnitId",
         file},
        {"interstitial id 15 digits",
         WithFile("ads", "interstitialAdUnitId", "0123456789abcde"),
         {},
         {},
         "ads.interstitialAdUnitId",
         file},
        {"fill rate above 1",
         WithFile("testAdNetwork", "fillRate", 1.5),
         {},
         {},
         "testAdNetwork.fillRate",
         file},
        {"fill rate as text",
         WithFile("testAdNetwork", "fillRate", "0.5"),
         {},
         {},
         "testAdNetwork.fillRate",
         file},
        {"failure rate negative",
         WithFile("testAdNetwork", "displayFailureRate", -0.1),
         {},
         {},
         "testAdNetwork.displayFailureRate",
         file},
        {"latency negative",
         WithFile("testAdNetwork", "loadLatencySeconds", -1),
         {},
         {},
         "testAdNetwork.loadLatencySeconds",
         file},
        {"latency a bool",
         WithFile("testAdNetwork", "loadLatencySeconds", true),
         {},
         {},
         "testAdNetwork.loadLatencySeconds",
         file},
        {"consent 3",
         WithFile("testAdNetwork", "consentDialogState", 3),
         {},
         {},
         "testAdNetwork.consentDialogState",
         file},
        {"consent fractional",
         WithFile("testAdNetwork", "consentDialogState", 1.5),
         {},
         {},
         "testAdNetwork.consentDialogState",
         file},
        {"auto close as text",
         WithFile("testAdNetwork", "autoCloseSeconds", "3"),
         {},
         {},
         "testAdNetwork.autoCloseSeconds",
         file},
        {"data directory with a control character",
         WithFile("", "dataDirectory", kMarker + "\x01"),
         {},
         {},
         "dataDirectory",
         file},
        {"unknown top-level key", WithFile("", "adz", 1), {}, {}, "adz", file},
        {"unknown key in a section",
         WithFile("ads", "sdkkey", kMarker),
         {},
         {},
         "ads.sdkkey",
         file},
        {"section not an object", WithFile("", "testAdNetwork", 1), {}, {}, "testAdNetwork", file},
        {"key given twice",
         R"({"ads":{"sdkKey":")" + kGoodKey + R"(","sdkKey":")" + kGoodKey + R"("}})",
         {},
         {},
         "ads.sdkKey",
         file},
        {"broken JSON", R"({"ads":{"sdkKey":")" + kMarker + R"(" "x"}})", {}, {}, "", file},
        {"not an object", "[1,2]", {}, {}, "", file},
        {"env key bad",
         "",
         {{"RAGBOTS_ADS_SDK_KEY", shortKey}},
         {},
         "ads.sdkKey",
         "environment variable RAGBOTS_ADS_SDK_KEY"},
        {"env rewarded id bad",
         "",
         {{"RAGBOTS_ADS_REWARDED_AD_UNIT_ID", kMarker}},
         {},
         "ads.rewardedAdUnitId",
         "environment variable RAGBOTS_ADS_REWARDED_AD_UNIT_ID"},
        {"env rate nan",
         "",
         {{"RAGBOTS_TEST_AD_NETWORK_FILL_RATE", "nan"}},
         {},
         "testAdNetwork.fillRate",
         "environment variable RAGBOTS_TEST_AD_NETWORK_FILL_RATE"},
        {"env latency trailing text",
         "",
         {{"RAGBOTS_TEST_AD_NETWORK_LOAD_LATENCY_SECONDS", "0.5" + kMarker}},
         {},
         "testAdNetwork.loadLatencySeconds",
         "environment variable RAGBOTS_TEST_AD_NETWORK_LOAD_LATENCY_SECONDS"},
        {"option key bad",
         "",
         {},
         {"ads.sdkKey=" + dashKey},
         "ads.sdkKey",
         "command-line option 1"},
        {"option consent 2.0",
         "",
         {},
         {"testAdNetwork.consentDialogState=2.0"},
         "testAdNetwork.consentDialogState",
         "command-line option 1"},
        {"option without equals",
         "",
         {},
         {"testAdNetwork.fillRate=1", kMarker},
         "",
         "command-line option 2"},
        {"option unknown key", "", {}, {"ads.sdk=" + kMarker}, "ads.sdk", "command-line option 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::string path = dir.File("test.json");
        // Rows without file text get the good file, so their error can come only from the
        // environment or the options. The temporary stream is closed at the end of the statement,
        // before Load reads the file.
        std::ofstream(path) << (c.fileText.empty() ? GoodFile().dump() : c.fileText);
        const auto result = SettingsLoader::Load({path, Env(c.env), c.options});
        ASSERT_FALSE(result.Ok());
        bool named = false;
        for (const auto& error : result.errors) {
            // File errors carry the path of this round's temporary folder; the other sources are
            // compared as written in the table.
            const bool sourceMatches = c.source == file ? error.source == "settings file " + path
                                                        : error.source == c.source;
            // One matching error is enough, so further errors from the same input do not fail the
            // case.
            if (error.setting == c.setting && sourceMatches) named = true;
            // Checked for each error and not just the matching one, because a value must not leak
            // through a side message either.
            EXPECT_EQ(error.Text().find(kMarker), std::string::npos) << error.Text();
        }
        EXPECT_TRUE(named) << result.ErrorText();
    }
}

TEST(SettingsLoader, RejectedValueKeepsTheEarlierOne) {
    SettingsResult result = FromText(GoodFile().dump());
    // A rate of 2 is above the limit of 1 and "short" has 5 characters, so both are refused. The
    // settings are edited in place and the errors are added to the same result, leaving 0.5 and
    // the good key from the file.
    SettingsLoader::ApplyOverrides({"testAdNetwork.fillRate=2", "ads.sdkKey=short"},
                                   result.settings, result.errors);
    EXPECT_EQ(result.errors.size(), 2u);
    EXPECT_EQ(result.settings.testAdNetwork.fillRate, 0.5);
    EXPECT_EQ(result.settings.ads.sdkKey, kGoodKey);
}

TEST(SettingsLoader, MissingAccountValuesAreEachReported) {
    // An empty path means that no file is read, which is not an error in itself. The key comes
    // from an option, so the three ad unit ids are what is left to report.
    const auto result = SettingsLoader::Load({"", {}, {"ads.sdkKey=" + kGoodKey}});
    std::vector<std::string> missing;
    for (const auto& error : result.errors) {
        // A missing value belongs to no single source, so the error names the settings as a whole.
        EXPECT_EQ(error.source, "settings");
        missing.push_back(error.setting);
    }
    // The comparison includes the order, so the reports must keep this sequence.
    EXPECT_EQ(missing, (std::vector<std::string>{"ads.bannerAdUnitId", "ads.interstitialAdUnitId",
                                                 "ads.rewardedAdUnitId"}));
}

TEST(SettingsLoader, UnreadableFileAndJsonErrorPositionAreReported) {
    const auto missing = SettingsLoader::Load({"/nonexistent/settings.json", {}, {}});
    // Looks at the first error only, as values that are still missing may be reported after it.
    EXPECT_EQ(missing.errors.front().Text(),
              "settings file /nonexistent/settings.json: cannot be read");
    const auto broken = FromText("{\n  \"ads\": {,\n}");
    // Broken text gives a single error, with no extra ones for the settings that could not be
    // read.
    ASSERT_EQ(broken.errors.size(), 1u);
    EXPECT_EQ(broken.errors[0].Text(),
              "settings file test.json: is not valid JSON (line 2, column 11)");
}

}  // namespace
}  // namespace rb
