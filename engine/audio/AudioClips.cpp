/*
 * Reads the clip manifest on first use and turns names into shared clips, decoding an entry's
 * files when its name is first asked for. Get and List go through Find, which reads the manifest
 * and fills the entry; a file that cannot be found or decoded becomes a silent clip. One static
 * Library holds the entries and the set of problems already logged, so both last until Reset.
 */
#include "engine/audio/AudioClips.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"

namespace engine {

namespace {

struct Entry {
    std::vector<std::string> files;
    std::vector<double> seconds;
    bool loop = false;
    AudioGroup group = AudioGroup::SFX;
    std::vector<AudioClipPtr> clips;  // once loaded
};

struct Library {
    bool read = false;
    bool manifest = false;
    std::map<std::string, Entry, std::less<>> entries;
    // Keys of problems already logged: "manifest", or a "file:" or "name:" prefix that keeps a
    // file and a clip of the same name apart.
    std::set<std::string, std::less<>> reported;
};

Library& State() {
    static Library library;
    return library;
}

void ReportOnce(std::string_view what, const std::string& message) {
    auto& s = State();
    if (s.reported.insert(std::string(what)).second) Log::Warning(message);
}

// A build without a sound library is silent by design (one line says so); a library that lacks
// a clip the game asks for is a packaging fault, told once per clip.
bool HasManifest() {
    return State().manifest;
}

void ReadManifest() {
    auto& s = State();
    if (s.read) return;
    // Set before reading, so a missing or broken manifest is not tried again until Reset.
    s.read = true;
    auto text = Resources::ReadText("audio/manifest");
    if (!text) {
        if (s.reported.insert("manifest").second)
            Log::Info("Audio: no audio/manifest.json; the game plays silence");
        return;
    }
    // With exceptions off, malformed text gives a discarded value instead of throwing.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.contains("clips") || !doc["clips"].is_object()) {
        ReportOnce("manifest", "Audio: audio/manifest.json is unreadable; the game plays silence");
        return;
    }
    s.manifest = true;
    for (const auto& [name, item] : doc["clips"].items()) {
        if (s.entries.count(name)) continue;  // registered in code
        Entry e;
        if (item.contains("files") && item["files"].is_array())
            for (const auto& f : item["files"])
                if (f.is_string()) e.files.push_back(f.get<std::string>());
        if (item.contains("seconds") && item["seconds"].is_array())
            for (const auto& v : item["seconds"])
                if (v.is_number()) e.seconds.push_back(v.get<double>());
        e.loop = item.value("loop", false);
        if (auto g = AudioGroupFromName(item.value("group", std::string("sfx")))) e.group = *g;
        s.entries.emplace(name, std::move(e));
    }
}

AudioClipPtr LoadFile(const Entry& e, std::size_t index, const std::string& name) {
    const std::string& file = e.files[index];
    // Matters only when the file yields no clip; this is then the length of the silence.
    const double seconds = index < e.seconds.size() ? e.seconds[index] : AudioClips::kMissingSeconds;
    std::shared_ptr<AudioClip> clip;
    // Only plain names inside the audio folder: the manifest is data, not a path to anywhere.
    const bool plain = file.find('/') == std::string::npos && file.find('\\') == std::string::npos &&
                       file.find("..") == std::string::npos;
    auto path = plain ? Resources::FullPath("audio/" + file) : std::nullopt;
    if (!path) {
        ReportOnce("file:" + file, "Audio: missing clip file audio/" + file + "; it plays silence");
    } else {
        clip = AudioEngine::Output().Decode(*path, name);
        // An output named "silent" may return no clip without that being a fault, so nothing is
        // logged for it.
        if (!clip && AudioEngine::Output().name() != "silent")
            ReportOnce("file:" + file, "Audio: cannot decode audio/" + file + "; it plays silence");
    }
    if (!clip) clip = AudioClip::Silent(name, seconds);
    clip->loop = e.loop;
    clip->group = e.group;
    return clip;
}

Entry* Find(std::string_view name) {
    ReadManifest();
    auto& s = State();
    auto it = s.entries.find(name);
    if (it == s.entries.end()) return nullptr;
    Entry& e = it->second;
    if (e.clips.empty()) {
        if (e.files.size() == 1) {
            e.clips.push_back(LoadFile(e, 0, std::string(name)));
        } else {
            // Two files under "CatClips" become clips named CatClips_1 and CatClips_2, whatever
            // the files are called.
            for (std::size_t i = 0; i < e.files.size(); ++i)
                e.clips.push_back(LoadFile(e, i, std::string(name) + "_" + std::to_string(i + 1)));
        }
    }
    // The pointer survives later insertions, since map nodes do not move; Reset ends it.
    return &e;
}

}  // namespace

AudioClipPtr AudioClips::Get(std::string_view name) {
    if (Entry* e = Find(name); e && !e->clips.empty()) return e->clips.front();
    // Without a usable manifest, ReadManifest has already logged one line that covers every name.
    if (HasManifest())
        ReportOnce("name:" + std::string(name),
                   "Audio: no clip named " + std::string(name) + "; it plays silence");
    auto silent = AudioClip::Silent(std::string(name), kMissingSeconds);
    Entry missing;
    missing.clips.push_back(silent);
    // A name new to the library is stored with its silent clip, so later requests share that clip.
    State().entries.emplace(std::string(name), std::move(missing));
    return silent;
}

std::vector<AudioClipPtr> AudioClips::List(std::string_view name) {
    if (Entry* e = Find(name); e && !e->clips.empty()) return e->clips;
    return {Get(name)};
}

bool AudioClips::Has(std::string_view name) {
    ReadManifest();
    return State().entries.count(name) > 0;
}

void AudioClips::Register(std::string name, std::vector<AudioClipPtr> clips) {
    Entry e;
    e.clips = std::move(clips);
    // Works on either side of the manifest read: assignment replaces an entry already read, and
    // ReadManifest skips a name that is already present.
    State().entries[std::move(name)] = std::move(e);
}

void AudioClips::Reset() {
    State() = Library{};
}

}  // namespace engine
