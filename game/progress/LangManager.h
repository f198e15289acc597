#pragma once
// Turns phrase keys into display text in the chosen language (English, German or Polish). The choice is
// kept under "active_lang" in the key/value store; a fresh installation starts in English.

#include <string>
#include <unordered_map>

class LangManager {
public:
    static constexpr int LANG_EN = 1;
    static constexpr int LANG_DE = 2;
    static constexpr int LANG_PL = 3;
    static constexpr int LANG_COUNT = 3;

    static LangManager* getSharedLangManager();
    static void freeLangManager();

    virtual ~LangManager();

    // The stored id, 0 when what is stored is not an int at all. An id outside 1 to 3 (a cloud copy, a
    // damaged file) is shown as English and repaired by the next switch, which stores 1.
    int getLang() const;
    void setDefaultLang();
    // Loads language 1 to 3; any other id leaves the current dictionary as it is. Does not store the choice.
    void setLang(int id);
    void fillTheDict(const std::string& path);
    // English, German, Polish, English...; stores the new choice.
    void switchLang();
    // Valid until the next language switch. A key the dictionary lacks (or any key while no dictionary is
    // loaded) answers the key itself, so a missing text shows as its key.
    const char* getPhrase(const std::string& key);
    // The flag frame of the language shown: English's for a stored id outside 1 to 3.
    const char* getFlagName() const;

private:
    LangManager();
    int shownLang() const;

    std::unordered_map<std::string, std::string> phrases_;
    std::unordered_map<std::string, std::string> missing_;  // keeps returned keys alive

    static LangManager* shared_;
};
