/*
 * Checks which language LangManager shows and which id it leaves under "active_lang", where 1 is
 * English, 2 German and 3 Polish. The tests free the shared manager to imitate a restart, so that
 * the next lang() call has to start from the store.
 */
#include <gtest/gtest.h>

#include "tests/game/progress/ProgressFixture.h"

namespace {

using LangManagerTest = ProgressTest;

// Fetched on every call, so no test holds a reference to a manager that freeLangManager() has
// removed.
LangManager& lang() { return *LangManager::getSharedLangManager(); }

TEST_F(LangManagerTest, FreshInstallationSpeaksEnglish) {
    EXPECT_EQ(lang().getLang(), LangManager::LANG_EN);
    EXPECT_STREQ(lang().getPhrase("level_forest"), "Forest");
    EXPECT_STREQ(lang().getFlagName(), "flag_en.png");
}

TEST_F(LangManagerTest, SwitchingCyclesThroughTheThreeAndStoresEachChoice) {
    struct Step {
        int stored;
        const char* forest;
        const char* flag;
    };
    // A fresh store starts at English, so the first switch gives 2 and the third wraps round from
    // 3 to 1.
    const Step steps[] = {{2, "Wald", "flag_de.png"}, {3, "Las", "flag_pl.png"}, {1, "Forest", "flag_en.png"}};
    for (const Step& step : steps) {
        lang().switchLang();
        EXPECT_EQ(store().getInt("active_lang"), step.stored);
        EXPECT_STREQ(lang().getPhrase("level_forest"), step.forest);
        EXPECT_STREQ(lang().getFlagName(), step.flag);
    }
}

TEST_F(LangManagerTest, SetLangLastsUntilRestartWithoutStoringTheChoice) {
    lang().setLang(LangManager::LANG_DE);
    EXPECT_STREQ(lang().getPhrase("collected_coins"), "Münzen");
    EXPECT_FALSE(store().contains("active_lang"));
    LangManager::freeLangManager();
    EXPECT_STREQ(lang().getPhrase("collected_coins"), "Coins");
    lang().setLang(0);  // not a language: the dictionary stays
    EXPECT_STREQ(lang().getPhrase("collected_coins"), "Coins");
}

TEST_F(LangManagerTest, AStoredIdOutsideTheLanguagesShowsEnglishUntilTheNextSwitchRepairsIt) {
    // The ids lie just outside 1 to 3, at the 32-bit limits and beyond them; 2^40 would become 0
    // if it were cut to 32 bits.
    for (int64_t stored : {int64_t(0), int64_t(4), int64_t(7), int64_t(-5), int64_t(2147483647), int64_t(-2147483648LL),
                           int64_t(1) << 40}) {
        store().setInt("active_lang", stored);
        LangManager::freeLangManager();
        EXPECT_STREQ(lang().getPhrase("level_forest"), "Forest") << stored;
        EXPECT_STREQ(lang().getFlagName(), "flag_en.png") << stored;
        lang().switchLang();
        // The switch starts from the English on display, not from the stored id: it writes 1 first
        // and moves on to 2 only the next time.
        EXPECT_EQ(store().getInt("active_lang"), 1) << stored;
        EXPECT_STREQ(lang().getPhrase("level_forest"), "Forest") << stored;
        lang().switchLang();
        EXPECT_EQ(store().getInt("active_lang"), 2) << stored;
        EXPECT_STREQ(lang().getPhrase("level_forest"), "Wald") << stored;
    }
}

TEST_F(LangManagerTest, AMissingPhraseAnswersItsKey) {
    const char* text = lang().getPhrase("no_such_phrase");
    EXPECT_STREQ(text, "no_such_phrase");
    // This compares addresses, not characters: the fallback text has to stay in one place across
    // calls.
    EXPECT_EQ(lang().getPhrase("no_such_phrase"), text) << "the same key keeps giving the same text";
}

}  // namespace
