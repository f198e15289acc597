// Checks over the built texts, achievements, font, particles and sounds: what the game looks up is there,
// in every language and both resolutions, and the loops loop.
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/catalogue/LandscapeCatalogue.h"
#include "game/catalogue/VehicleCatalogue.h"

namespace {

// Root folder that the asset paths below are joined onto with the path operator /. Holding it as a
// path rather than a string is what makes that operator work.
const std::filesystem::path kAssets = RF_ASSETS_DIR;

// Top-level <dict> of a plist as key -> node of its value.
std::map<std::string, pugi::xml_node> dictOf(const pugi::xml_document& doc) {
    // The nodes stored here are only handles into the tree owned by doc, so the caller must keep
    // the document alive in a variable for as long as it uses the map. Passing a temporary
    // document would leave the handles dangling.
    std::map<std::string, pugi::xml_node> out;
    // If plist or dict is absent, pugixml returns a null node instead of failing, the loop below
    // runs zero times and the caller gets an empty map.
    pugi::xml_node dict = doc.child("plist").child("dict");
    // A plist dict lists keys and values as alternating siblings, so the unnamed next_sibling() is
    // the value of k, while next_sibling("key") steps over that value to the next key. When a key
    // occurs twice, the later value replaces the earlier one.
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) out[k.child_value()] = k.next_sibling();
    return out;
}

// A file that can't be read or parsed is recorded as a failure, yet the function still returns a
// document. EXPECT is needed because the ASSERT macros only work in functions returning void, so
// callers must cope with missing nodes.
pugi::xml_document load(const std::filesystem::path& path) {
    pugi::xml_document doc;
    pugi::xml_parse_result ok = doc.load_file(path.c_str());
    EXPECT_TRUE(ok) << path << ": " << ok.description();
    return doc;
}

// The single list of achievement keys that the tests compare against: the purchase keys of the
// catalogues, the phrases of each language and both achievement plists. The order in here carries
// no meaning, as the callers search it or turn it into a set. A new achievement must be added here
// as well as in those files.
std::vector<std::string> achievementKeys() {
    std::vector<std::string> keys = {"a_overall_dist_1000",
                                     "a_overall_dist_10000",
                                     "a_overall_dist_100000",
                                     "a_overall_dist_1000000",
                                     "a_reach_4000m_map0",
                                     "a_reach_4000m_map1",
                                     "a_reach_4000m_map2",
                                     "a_reach_4000m_map3",
                                     "a_overall_fly_time_30sec",
                                     "a_overall_fly_time_1min",
                                     "a_overall_fly_time_2min",
                                     "a_overall_fly_time_5min",
                                     "a_overall_fly_time_10min",
                                     "a_fly_time_5sec",
                                     "a_fly_time_10sec",
                                     "a_collect_coins_1000",
                                     "a_collect_coins_10000",
                                     "a_collect_coins_100000",
                                     "a_collect_coins_1000000",
                                     "a_collect_stars_5",
                                     "a_collect_stars_50",
                                     "a_collect_stars_100",
                                     "a_collect_stars_200",
                                     "a_collect_stars_400",
                                     "a_play_time_10min",
                                     "a_play_time_30min",
                                     "a_play_time_1h",
                                     "a_play_time_2h",
                                     "a_play_time_10h",
                                     "a_total_upgrades_5",
                                     "a_total_upgrades_10",
                                     "a_total_upgrades_50",
                                     "a_total_upgrades_200",
                                     "a_total_upgrades_400",
                                     "a_buy_jeep",
                                     "a_buy_quad",
                                     "a_buy_monstertruck",
                                     "a_buy_sportcar",
                                     "a_buy_buggy",
                                     "a_buy_pickup",
                                     "a_buy_truck",
                                     "a_buy_supercar",
                                     "a_unlock_map_2",
                                     "a_unlock_map_3",
                                     "a_unlock_map_4"};
    return keys;
}

// Every phrase key the game looks up, besides the achievement keys.
const std::vector<std::string> kPhraseKeys = {"select_vehicle",
                                              "select_level",
                                              "upgrade",
                                              "upgrade_engine",
                                              "upgrade_susp",
                                              "upgrade_tires",
                                              "upgrade_awd",
                                              "msg_coins",
                                              "msg_for",
                                              "msg_unlock",
                                              "msg_not_enough",
                                              "msg_quit",
                                              "record",
                                              "follow",
                                              "tap_to_pick",
                                              "shop",
                                              "free_coins",
                                              "like_us_fb",
                                              "about",
                                              "driver_profile",
                                              "loading",
                                              "cloud_data_downloaded",
                                              "fb_login",
                                              "fb_logout",
                                              "vehicle_jeep",
                                              "vehicle_super",
                                              "vehicle_monster",
                                              "vehicle_truck",
                                              "vehicle_buggy",
                                              "vehicle_sport",
                                              "vehicle_pickup",
                                              "vehicle_quad",
                                              "level_forest",
                                              "level_city",
                                              "level_planet",
                                              "level_mountains",
                                              "crash",
                                              "timeup",
                                              "good",
                                              "great",
                                              "super",
                                              "awesome",
                                              "tap_to_continue",
                                              "share_score",
                                              "msg_level",
                                              "beat_me",
                                              "share_profile",
                                              "fb_share",
                                              "fb_login_share",
                                              "fb_share_profile",
                                              "fb_login_share_profile",
                                              "total_dist",
                                              "total_coins",
                                              "total_stars",
                                              "total_vehicles",
                                              "total_upgrades",
                                              "total_achievements",
                                              "total_play_time",
                                              "total_fly_time",
                                              "travel_cat",
                                              "millionaire_cat",
                                              "collector_cat",
                                              "fanatic_cat",
                                              "mech_cat",
                                              "flyer_cat",
                                              "distance",
                                              "record_beaten",
                                              "collected_coins",
                                              "collected_stars",
                                              "completed_achievements",
                                              "map_end",
                                              "rankings"};

// Turns UTF-8 bytes into one element per code point, so that callers can search for and collect
// whole characters. It expects valid UTF-8 and reports no errors. For example "ö" is the bytes C3
// B6: C3 announces one extra byte and leaves 3, and (3 << 6) | 0x36 gives 0xF6, which is U+00F6.
std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    // The index has no step in the loop header because a character takes one to four bytes; the
    // end of the body advances it by the length found.
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte give the number of bytes that follow: below 0x80 none,
        // 110xxxxx one, 1110xxxx two, and whatever remains counts as three.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : 3;
        // The mask strips the length bits from the lead byte: 0x3F shifted by 1, 2 or 3 gives
        // 0x1F, 0x0F or 0x07, the payload of a two, three or four byte sequence.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        // The size check stops a sequence that is cut off at the end of the string from reading
        // past it. The advance below then moves i beyond the size, which ends the outer loop.
        for (int k = 1; k <= extra && i + static_cast<size_t>(k) < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += 1 + static_cast<size_t>(extra);
    }
    return out;
}

// One shipped translation: its plist, relative to the assets folder, and the sample letters that
// the phrase test looks for in it.
struct Language {
    const char* file;
    const char* letters;  // some letters of the alphabet that must appear somewhere in its texts
};

// The letters go through decodeUtf8, so these literals must reach the program as UTF-8 bytes. A
// language added here is picked up by both the phrase test and the font test.
const Language kLanguages[] = {
    {"lang/lang_en.plist", ""}, {"lang/lang_de.plist", "äöü"}, {"lang/lang_pl.plist", "ąćęłńóśźż"}};

// The catalogues refer to achievements by plain string, so a misspelt key would compile without
// complaint. This test ties those strings to the known list.
TEST(Texts, TheCataloguesPurchaseAchievementsAreAchievements) {
    const std::vector<std::string> known = achievementKeys();
    // The key must not be null, since comparing a std::string with a null pointer is undefined.
    auto isKnown = [&](const char* key) { return std::find(known.begin(), known.end(), key) != known.end(); };
    for (int id = 0; id < vehicle_catalogue::kKindCount; ++id)
        EXPECT_TRUE(isKnown(vehicle_catalogue::kind(id).purchaseAchievement)) << vehicle_catalogue::kind(id).baseName;
    EXPECT_EQ(landscape_catalogue::kind(0).purchaseAchievement, nullptr) << "the forest is owned from the start";
    // Starts at 1 because landscape 0 is not bought and has just been checked to carry no purchase
    // achievement.
    for (int id = 1; id < landscape_catalogue::kKindCount; ++id) {
        const char* key = landscape_catalogue::kind(id).purchaseAchievement;
        // The null test has to come first, so that a landscape without a key fails the expectation
        // instead of reaching the string comparison.
        EXPECT_TRUE(key && isKnown(key)) << landscape_catalogue::kind(id).name;
    }
}

TEST(Texts, EveryLanguageHoldsEveryPhraseTheGameLooksUp) {
    std::vector<std::string> keys = kPhraseKeys;
    // The full list is the fixed phrases, the achievement keys and the name phrases of both
    // catalogues. A key that gets in twice does no harm; it is just looked up twice.
    for (const std::string& a : achievementKeys()) keys.push_back(a);
    for (int id = 0; id < vehicle_catalogue::kKindCount; ++id)
        keys.emplace_back(vehicle_catalogue::kind(id).namePhrase);
    for (int id = 0; id < landscape_catalogue::kKindCount; ++id)
        keys.emplace_back(landscape_catalogue::kind(id).namePhrase);
    for (const Language& lang : kLanguages) {
        // The document needs a variable of its own that lives through the loop body, because dict
        // only points into it.
        pugi::xml_document doc = load(kAssets / lang.file);
        auto dict = dictOf(doc);
        std::string all;
        for (const std::string& key : keys) {
            auto it = dict.find(key);
            // This must be an ASSERT because the iterator is dereferenced right after. It leaves
            // the whole test, so one missing key also ends the checks of the remaining keys and
            // languages.
            ASSERT_NE(it, dict.end()) << lang.file << " lacks " << key;
            // The value has to be a string element; a number or a nested container under the right
            // key fails here.
            EXPECT_STREQ(it->second.name(), "string") << lang.file << " " << key;
            std::string text = it->second.child_value();
            EXPECT_FALSE(text.empty()) << lang.file << " " << key;
            all += text;
        }
        // Both sides are compared as code points, and case matters: "ä" is not satisfied by "Ä".
        // Only the looked-up phrases count, not other entries of the plist. A German file that had
        // lost its umlauts would fail here even though each phrase has text.
        std::u32string letters = decodeUtf8(lang.letters), texts = decodeUtf8(all);
        for (char32_t c : letters)
            EXPECT_NE(texts.find(c), std::u32string::npos)
                << lang.file << " never uses U+" << std::hex << static_cast<uint32_t>(c);
    }
}

// Two plists describe the achievements: one maps each key to its data, the other is an array
// giving the display order. Both must hold exactly the keys of achievementKeys(), and walking them
// in display order checks reward and category.
TEST(Texts, AchievementCatalogueAndOrderAgree) {
    pugi::xml_document catalogueDoc = load(kAssets / "achievements/achievements.plist");
    auto catalogue = dictOf(catalogueDoc);
    pugi::xml_document orderDoc = load(kAssets / "achievements/keys.plist");
    std::vector<std::string> order;
    for (pugi::xml_node s : orderDoc.child("plist").child("array").children("string")) order.push_back(s.child_value());

    std::set<std::string> expected;
    for (const std::string& key : achievementKeys()) expected.insert(key);
    // Compared as sets, so a missing or an unknown key shows up whatever the order of the file.
    EXPECT_EQ(std::set<std::string>(order.begin(), order.end()), expected);
    // The set above hides repeats, so the raw length is compared too. With 45 known keys, a list
    // that repeats one of them has 46 entries and fails here.
    EXPECT_EQ(order.size(), expected.size()) << "keys.plist lists a key twice";
    // Equal size, together with finding each key of the order list below, means the catalogue
    // holds no additional keys.
    EXPECT_EQ(catalogue.size(), expected.size());

    // Zero lies below the lowest permitted category, so the first key passes the ordering check.
    int lastCategory = 0;
    std::set<int> categories;
    for (const std::string& key : order) {
        auto it = catalogue.find(key);
        ASSERT_NE(it, catalogue.end()) << key;
        std::vector<std::string> cells;
        // The value of a key is a container with two strings: the reward first, then the category
        // number.
        for (pugi::xml_node s : it->second.children("string")) cells.push_back(s.child_value());
        // An ASSERT, because both cells are indexed below and a shorter list would be read out of
        // bounds.
        ASSERT_EQ(cells.size(), 2u) << key;
        // std::stoul is too lenient to validate by itself: it would read "12a" as 12 and accept a
        // minus sign, wrapping the result to a huge value. Hence the demand for digits only.
        EXPECT_TRUE(!cells[0].empty() && cells[0].find_first_not_of("0123456789") == std::string::npos)
            << key << " reward " << cells[0];
        unsigned long reward = std::stoul(cells[0]);
        EXPECT_GT(reward, 0u) << key;
        // A reward should never pay for more than the dearest thing in the garage.
        EXPECT_LE(reward, 500000u) << key;
        int category = std::stoi(cells[1]);
        EXPECT_GE(category, 1);
        EXPECT_LE(category, 6);
        // Categories may repeat or rise along the list but not fall back: 1, 1, 2, 3 passes, while
        // 1, 2, 1 fails at the third key.
        EXPECT_GE(category, lastCategory) << "display order is grouped by category: " << key;
        lastCategory = category;
        categories.insert(category);
    }
    // As the values are limited to 1 to 6 above, six distinct ones mean that no category is
    // without an achievement.
    EXPECT_EQ(categories.size(), 6u);
}

// The parts of a BMFont text file that the font test needs: the code points with a glyph, the page
// image names and the number of kerning lines.
struct FontFile {
    int lineHeight = 0;
    std::set<char32_t> chars;
    std::vector<std::string> pages;
    int kernings = 0;
};

// The number after "name=" in a BMFont line, or -1.
long field(const std::string& line, const std::string& name) {
    // The space in front and the equals sign behind make the name match as a whole, so "id" is not
    // found inside a longer attribute name.
    size_t at = line.find(" " + name + "=");
    if (at == std::string::npos) return -1;
    // The 2 skips the space and the equals sign. In "char id=65 x=2" the match for "id" is at 4,
    // so parsing starts at 4 + 2 + 2 = 8, the digit 6, and strtol stops at the next space.
    return std::strtol(line.c_str() + at + name.size() + 2, nullptr, 10);
}

// Reads the file line by line and picks lines by their first word. If it can't be opened, a
// failure is recorded and an empty font comes back, which the checks on glyphs and pages then
// reject too.
FontFile readFont(const std::filesystem::path& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    FontFile f;
    std::string line;
    while (std::getline(in, line)) {
        // rfind with position 0 is a starts-with test. The trailing space in the tags matters:
        // "char " must not match the "chars count=" line, nor "kerning " the "kernings count="
        // line.
        if (line.rfind("common ", 0) == 0) f.lineHeight = static_cast<int>(field(line, "lineHeight"));
        if (line.rfind("page ", 0) == 0) {
            size_t open = line.find("file=\"");
            // The 6 is the length of file=" up to and including the quote, so the search finds the
            // closing quote. A missing opening is carried over as npos, and the page is skipped.
            size_t close = open == std::string::npos ? open : line.find('"', open + 6);
            if (close != std::string::npos) f.pages.push_back(line.substr(open + 6, close - open - 6));
        }
        // A line without an id would insert -1 converted to char32_t, a value far above any
        // Unicode character, so it can't stand in for a real glyph.
        if (line.rfind("char ", 0) == 0) f.chars.insert(static_cast<char32_t>(field(line, "id")));
        if (line.rfind("kerning ", 0) == 0) ++f.kernings;
    }
    return f;
}

// Collects each character the texts use, across the languages, then requires a glyph for it in
// both fonts. Adding a phrase with a new character therefore means building the fonts again with
// it.
TEST(Font, BothResolutionsCoverEveryCharacterOfEveryText) {
    std::set<char32_t> needed;
    for (const Language& lang : kLanguages) {
        pugi::xml_document doc = load(kAssets / lang.file);
        // Goes over the whole plist, not just the looked-up phrases. Line breaks are left out
        // because they are not drawn and need no glyph.
        for (auto& [key, node] : dictOf(doc))
            for (char32_t c : decodeUtf8(node.child_value()))
                if (c != U'\n') needed.insert(c);
    }
    // These are required in addition, whether or not a phrase happens to contain them at present.
    for (char32_t c : decodeUtf8("0123456789+x/:%!?\"'„“”ÄÖÜäöüßĄĆĘŁŃÓŚŹŻąćęłńóśźż")) needed.insert(c);

    FontFile small = readFont(kAssets / "small/fonts/main_font.fnt");
    FontFile medium = readFont(kAssets / "medium/fonts/main_font.fnt");
    for (const FontFile* f : {&small, &medium}) {
        for (char32_t c : needed)
            EXPECT_TRUE(f->chars.count(c)) << "no glyph U+" << std::hex << static_cast<uint32_t>(c);
        EXPECT_GT(f->kernings, 0);
        // Without a page the existence loops below would have nothing to go through and would pass
        // unnoticed.
        ASSERT_FALSE(f->pages.empty());
    }
    // Page names are resolved against the folder of their own .fnt file, so each resolution needs
    // its own images.
    for (const std::string& page : small.pages) EXPECT_TRUE(std::filesystem::exists(kAssets / "small/fonts" / page));
    for (const std::string& page : medium.pages) EXPECT_TRUE(std::filesystem::exists(kAssets / "medium/fonts" / page));
    // The 2x font is the 1x font at twice the pixels, so that labels keep their size in points.
    EXPECT_NEAR(medium.lineHeight, 2 * small.lineHeight, 2);
}

// Pairs each effect with the texture it must name. Several effects share one texture, so changing
// a texture name affects all the entries listed with it.
TEST(Particles, EveryEffectNamesTheTextureOfItsBatch) {
    const std::map<std::string, std::string> batchTexture = {
        {"accelerate_particles", "particles/ground_particles.png"},
        {"brake_particles", "particles/ground_particles.png"},
        {"explosion_particles", "particles/explosion_particles.png"},
        {"fire_particles", "particles/explosion_particles.png"},
        {"starfield_particles", "particles/explosion_particles.png"},
        {"star_particles", "particles/star_particles.png"}};
    for (auto& [name, texture] : batchTexture) {
        pugi::xml_document doc = load(kAssets / "particles" / (name + ".plist"));
        auto dict = dictOf(doc);
        // Checked before the lookup because operator[] on a map would quietly insert a null node
        // for a missing key and compare its empty text.
        ASSERT_TRUE(dict.count("textureFileName")) << name;
        EXPECT_EQ(std::string(dict["textureFileName"].child_value()), texture) << name;
        for (const char* key : {"maxParticles", "particleLifespan", "duration", "emitterType", "blendFuncSource",
                                "blendFuncDestination", "startParticleSize", "finishParticleSize"})
            EXPECT_TRUE(dict.count(key)) << name << " lacks " << key;
        // Parsing needs a number in the text: if the key is absent or its text isn't numeric, stod
        // throws, which GoogleTest reports as a failure of this test.
        EXPECT_GT(std::stod(dict["particleLifespan"].child_value()), 0.0) << name;
        EXPECT_GT(std::stoi(dict["maxParticles"].child_value()), 0) << name;
    }
}

// The result of decoding one sound file. With a single channel kept, the number of samples divided
// by rate is the length in seconds, whether the file is mono or stereo.
struct Decoded {
    int channels = 0;
    long rate = 0;
    std::vector<float> samples;  // first channel only
};

// Decodes the whole file into memory. When opening fails it records a failure and returns an empty
// result with rate 0, so callers must check the samples before relying on them.
Decoded decode(const std::filesystem::path& path) {
    Decoded d;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        ADD_FAILURE() << "not an Ogg Vorbis file: " << path;
        return d;
    }
    // The -1 asks for the current logical bitstream. The info belongs to vf, so its values are
    // copied out before ov_clear releases it.
    vorbis_info* info = ov_info(&vf, -1);
    d.channels = info->channels;
    d.rate = info->rate;
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        // The 4096 is an upper limit per channel, and a call may deliver fewer, so n has to be
        // used for the copy. The call points pcm at buffers owned by the decoder, which is why the
        // samples are copied before the next read.
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        // Zero means the end of the stream and a negative value an error; both stop the loop, and
        // what was decoded up to then is kept.
        if (n <= 0) break;
        d.samples.insert(d.samples.end(), pcm[0], pcm[0] + n);
    }
    // Releases the decoder and also closes the file that ov_fopen opened.
    ov_clear(&vf);
    return d;
}

// A loop is seamless when the step from its last sample to its first is no bigger than the steps
// inside it usually are.
void expectSeamlessLoop(const Decoded& d, const std::string& name) {
    // Keeps front(), back() and the division by size - 1 valid. In a helper, ASSERT returns only
    // from the helper, so the calling test carries on after a failure.
    ASSERT_GT(d.samples.size(), 1000u) << name;
    double sum = 0.0;
    for (size_t i = 1; i < d.samples.size(); ++i) sum += std::abs(d.samples[i] - d.samples[i - 1]);
    // N samples have N - 1 steps between neighbours; the step from the last back to the first is
    // left out, as it is the one being judged.
    double meanStep = sum / static_cast<double>(d.samples.size() - 1);
    double seam = std::abs(d.samples.front() - d.samples.back());
    // The limit scales with how lively the sound is: a mean step of 0.02 allows a seam below 0.09.
    // The added 0.01 keeps a very quiet or slow loop, whose mean step is close to zero, from
    // failing over a tiny difference.
    EXPECT_LT(seam, 4.0 * meanStep + 0.01) << name << " jumps at its loop point";
}

TEST(Sounds, EveryEffectDecodesAndTheLoopsLoop) {
    for (const char* name :
         {"achievement", "cash_in", "click", "clock_pick", "coin", "star", "explosion", "splash", "engine", "music"}) {
        Decoded d = decode(kAssets / "sounds" / (std::string(name) + ".ogg"));
        EXPECT_EQ(d.rate, 44100) << name;
        // Ends the whole test on a file without samples, so the peak and loop checks further down
        // work on real data.
        ASSERT_FALSE(d.samples.empty()) << name;
        float peak = 0.f;
        // The absolute value counts negative swings too. Float output from the decoder is not
        // clamped to the range -1 to 1, so a peak above 1.0 can really show up here.
        for (float v : d.samples) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.2f) << name << " is nearly silent";
        EXPECT_LE(peak, 1.0f) << name << " clips";
    }
    Decoded engine = decode(kAssets / "sounds/engine.ogg");
    // The channel count comes from the file header, so this still notices a stereo file although
    // decode() keeps just the first channel.
    EXPECT_EQ(engine.channels, 1) << "effects are mono so that they can be panned";
    expectSeamlessLoop(engine, "engine");
    Decoded music = decode(kAssets / "sounds/music.ogg");
    // Music must last at least 30 seconds, which at 44100 samples per second is 1,323,000 samples
    // of the one channel kept.
    EXPECT_GE(static_cast<double>(music.samples.size()) / static_cast<double>(music.rate), 30.0);
    expectSeamlessLoop(music, "music");
}

}  // namespace
