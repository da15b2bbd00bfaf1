/*
 * Loads clips and controllers through one cached path. Load looks in the cache, and on a miss Read
 * finds the file, reads its text, parses it and turns any failure into a message. Successes and
 * failures are both kept, so a path is tried once until ClearCache. The four public functions
 * differ only in which cache and parser they use and in whether a failure is logged or handed
 * back.
 */
#include "engine/animation/AnimationLibrary.h"

#include <map>
#include <stdexcept>

#include "engine/json/Json.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"

namespace engine {
namespace {

// A null value means the read failed, and error then says why.
template <class T>
struct Entry {
    std::shared_ptr<const T> value;
    std::string error;
    // Kept apart from error because the overloads that hand the reason back do not log. A failure
    // first met that way is still logged by the first logging call.
    bool reported = false;
};

struct LibraryState {
    std::map<std::string, Entry<AnimationClip>, std::less<>> clips;
    std::map<std::string, Entry<AnimatorController>, std::less<>> controllers;
};

LibraryState& State() {
    static LibraryState state;
    return state;
}

// Reads a document and hands it to `parse` with its name; answers the reason it failed, or "".
template <class Parse>
std::string Read(std::string_view resourcePath, const char* kind, Parse&& parse) {
    std::string path(resourcePath);
    auto file = Resources::FullPath(path);
    if (!file)
        return std::string("missing ") + kind + " \"" + path + "\" (no file " + path + ".json under " +
               Resources::Root().string() + ")";
    auto text = Resources::ReadText(path);
    if (!text) return std::string("cannot read ") + kind + " \"" + path + "\" (" + file->string() + ")";
    // Messages name the document as it sits under the resources folder.
    std::string document = path + file->extension().string();
    // ParseJson and the document's own parser both report by throwing. Catching here turns either
    // into text that can be cached, and the caller's value stays null because its assignment was
    // never reached.
    try {
        parse(ParseJson(*text, document), document);
    } catch (const std::exception& e) {
        return std::string("bad ") + kind + " \"" + path + "\": " + e.what();
    }
    return {};
}

template <class T, class Parse>
std::shared_ptr<const T> Load(std::map<std::string, Entry<T>, std::less<>>& cache,
                              std::string_view resourcePath, std::string* error, bool log, const char* kind,
                              Parse&& parse) {
    auto it = cache.find(resourcePath);
    if (it == cache.end()) {
        Entry<T> entry;
        entry.error = Read(resourcePath, kind, [&](const json& j, const std::string& document) {
            entry.value = parse(j, document);
        });
        // Stored after Read has returned, whether it worked or not. A missing file is therefore
        // not looked for again, and one added later is seen only after ClearCache.
        it = cache.emplace(std::string(resourcePath), std::move(entry)).first;
    }
    Entry<T>& entry = it->second;
    if (!entry.value) {
        // Written only on failure; after a success *error keeps whatever the caller had in it.
        if (error) *error = entry.error;
        if (log && !entry.reported) {
            entry.reported = true;
            Log::Error(entry.error);
        }
    }
    return entry.value;
}

std::shared_ptr<const AnimationClip> ParseClip(const json& j, const std::string& document) {
    return std::make_shared<const AnimationClip>(AnimationClip::Parse(j, document));
}

std::shared_ptr<const AnimatorController> ParseController(const json& j, const std::string& document) {
    return AnimatorController::Parse(j, document);
}

}  // namespace

std::shared_ptr<const AnimationClip> AnimationLibrary::LoadClip(std::string_view resourcePath) {
    return Load(State().clips, resourcePath, nullptr, true, "animation clip", &ParseClip);
}

std::shared_ptr<const AnimationClip> AnimationLibrary::LoadClip(std::string_view resourcePath,
                                                                std::string* error) {
    return Load(State().clips, resourcePath, error, false, "animation clip", &ParseClip);
}

std::shared_ptr<const AnimatorController> AnimationLibrary::LoadController(std::string_view resourcePath) {
    return Load(State().controllers, resourcePath, nullptr, true, "animator controller", &ParseController);
}

std::shared_ptr<const AnimatorController> AnimationLibrary::LoadController(std::string_view resourcePath,
                                                                           std::string* error) {
    return Load(State().controllers, resourcePath, error, false, "animator controller", &ParseController);
}

// Drops only the cache's own references. Whoever holds a clip or controller keeps the old object,
// while the next load of that path builds a new one.
void AnimationLibrary::ClearCache() {
    State().clips.clear();
    State().controllers.clear();
}

}  // namespace engine
