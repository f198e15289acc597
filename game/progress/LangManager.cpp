/*
 * Keeps one language's phrases in memory and the chosen language id in the key/value store.
 * Creating the shared instance loads the dictionary for the stored id; lookups then read that
 * dictionary alone, and a switch stores the next id before it reloads. Ids count from 1 but the
 * language table counts from 0, so an id is checked first and then lowered by 1 to index the
 * table.
 */
#include "game/progress/LangManager.h"

#include <cstdint>
#include <limits>

#include "engine/io/KeyValueStore.h"
#include "engine/io/PropertyList.h"

LangManager* LangManager::shared_ = nullptr;

namespace {

struct Language {
    const char* file;
    const char* flag;
};

// The order must follow the LANG_ constants: id 2 reads entry 1, the German file and flag.
constexpr Language kLanguages[] = {
    {"lang/lang_en.plist", "flag_en.png"},
    {"lang/lang_de.plist", "flag_de.png"},
    {"lang/lang_pl.plist", "flag_pl.png"},
};

constexpr const char* kStoreKey = "active_lang";

bool isLanguage(int id) { return id >= LangManager::LANG_EN && id <= LangManager::LANG_COUNT; }

}  // namespace

LangManager* LangManager::getSharedLangManager() {
    if (!shared_) shared_ = new LangManager();
    return shared_;
}

void LangManager::freeLangManager() {
    delete shared_;
    shared_ = nullptr;
}

LangManager::LangManager() { setDefaultLang(); }

LangManager::~LangManager() = default;

int LangManager::getLang() const {
    const int64_t stored = engine::KeyValueStore::shared().getInt(kStoreKey, LANG_EN);
    // The store holds 64-bit integers. One too wide for int becomes 0, which isLanguage rejects,
    // instead of being cut down to bits that might pass for a valid id.
    return stored >= std::numeric_limits<int>::min() && stored <= std::numeric_limits<int>::max()
               ? static_cast<int>(stored)
               : 0;
}

int LangManager::shownLang() const {
    const int id = getLang();
    return isLanguage(id) ? id : LANG_EN;
}

void LangManager::setDefaultLang() { setLang(shownLang()); }

void LangManager::setLang(int id) {
    if (isLanguage(id)) fillTheDict(kLanguages[id - 1].file);
}

void LangManager::fillTheDict(const std::string& path) {
    phrases_.clear();
    // Emptying both maps is what ends the life of the pointers getPhrase has handed out.
    missing_.clear();
    engine::PropertyList list = engine::PropertyList::fromFile(path);
    for (const auto& [key, value] : list.dict())
        if (value.isString()) phrases_.emplace(key, value.asString());
}

void LangManager::switchLang() {
    const int stored = getLang();
    // Compared before adding: a stored INT_MAX must not overflow on its way to being repaired.
    const int next = stored >= LANG_EN && stored < LANG_COUNT ? stored + 1 : LANG_EN;
    engine::KeyValueStore::shared().setInt(kStoreKey, next);
    setLang(next);
}

const char* LangManager::getPhrase(const std::string& key) {
    auto it = phrases_.find(key);
    if (it != phrases_.end()) return it->second.c_str();
    // Nodes of an unordered_map stay put when it grows, so pointers returned earlier survive new
    // entries; a repeated miss reuses its first entry.
    return missing_.try_emplace(key, key).first->second.c_str();
}

const char* LangManager::getFlagName() const { return kLanguages[shownLang() - 1].flag; }
