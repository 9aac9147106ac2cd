/*
 * Writes a drawing's history as lines of JSON and reads it back. Append turns an entry into one
 * line, and both readers turn lines back into entries through the same strict parser, which throws
 * on what it does not accept. Read goes forward and cuts the file after the last good line, while
 * SavedProgress goes backward from the end and leaves the file as it is. The file is the only
 * state, so each call opens it anew.
 */
#include "tessery/replay/StrokeHistory.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/net/JsonParse.h"
#include "engine/storage/File.h"
#include "engine/storage/StorageSync.h"
#include "tessery/data/DrawingItem.h"
#include "tessery/other/UtilitiesGeneral.h"

namespace tessery {

namespace {

using nlohmann::json;

constexpr int kMaxDepth = 4;                    // entry, points, point
constexpr uintmax_t kMaxFileSize = 256u << 20;  // far beyond any real drawing's strokes

const char* KindName(StrokeHistory::Kind kind) {
    switch (kind) {
        case StrokeHistory::Kind::Stroke: return "stroke";
        case StrokeHistory::Kind::Undo: return "undo";
        case StrokeHistory::Kind::Redo: return "redo";
        case StrokeHistory::Kind::Saved: return "saved";
    }
    return "";
}

json ColourJson(engine::Color32 c) { return json::array({c.r, c.g, c.b, c.a}); }

engine::Color32 ColourOf(const json& j) {
    const auto byte = [&](int i) { return j.at(i).get<uint8_t>(); };
    // The checks come before the conversion because get<uint8_t> would quietly turn 300 into 44.
    if (!j.is_array() || j.size() != 4) throw std::invalid_argument("a colour is four bytes");
    for (const auto& channel : j)
        if (!channel.is_number_unsigned() || channel.get<unsigned>() > 255) throw std::invalid_argument("not a byte");
    return {byte(0), byte(1), byte(2), byte(3)};
}

engine::Vector2 PointOf(const json& j) {
    // Longer arrays pass too, since a stroke's points are stored as x, y and speed and are read
    // through here as well.
    if (!j.is_array() || j.size() < 2) throw std::invalid_argument("a point is two numbers");
    return {engine::JsonParse::Number<float>(j.at(0), "point"), engine::JsonParse::Number<float>(j.at(1), "point")};
}

std::string LineOf(const StrokeHistory::Entry& entry) {
    json j{{"kind", KindName(entry.kind)}};
    if (entry.kind == StrokeHistory::Kind::Stroke) {
        json points = json::array();
        for (const auto& p : entry.points) points.push_back({p.at.x, p.at.y, p.speed});
        j["brush"] = entry.brush;
        j["color"] = ColourJson(entry.color);
        j["previous"] = ColourJson(entry.previousColor);
        j["start"] = {entry.start.x, entry.start.y};
        j["points"] = std::move(points);
        j["tolerance"] = entry.tolerance;
        j["expand"] = entry.expandSize;
        j["closeGaps"] = entry.closeGaps;
    }
    if (entry.kind == StrokeHistory::Kind::Saved) j["progress"] = entry.progress;
    // Without an indent, dump puts no line break in its output and escapes those inside strings,
    // so the newline added here is the only one and readers can split on it. An undo is just
    // {"kind":"undo"}.
    return j.dump() + "\n";
}

StrokeHistory::Entry EntryOf(const std::string& line) {
    // Checked on the raw text, before the parser builds anything from it.
    if (engine::JsonParse::NestsDeeperThan(line, kMaxDepth)) throw std::invalid_argument("nested too deeply");
    const json j = json::parse(line);
    StrokeHistory::Entry entry;
    // An entry starts out as a stroke, so that name needs no assignment below and the last branch
    // only refuses unknown names.
    const std::string kind = j.at("kind").get<std::string>();
    if (kind == "undo")
        entry.kind = StrokeHistory::Kind::Undo;
    else if (kind == "redo")
        entry.kind = StrokeHistory::Kind::Redo;
    else if (kind == "saved")
        entry.kind = StrokeHistory::Kind::Saved;
    else if (kind != "stroke")
        throw std::invalid_argument("unknown entry " + kind);
    if (entry.kind == StrokeHistory::Kind::Saved) {
        // Progress is clamped, so 1.2 reads as 1, whereas a stroke's settings are refused when out
        // of range.
        entry.progress = std::clamp(engine::JsonParse::Member(j, "progress", 0.f), 0.f, 1.f);
        return entry;
    }
    if (entry.kind != StrokeHistory::Kind::Stroke) return entry;
    entry.brush = j.at("brush").get<std::string>();
    entry.color = ColourOf(j.at("color"));
    entry.previousColor = ColourOf(j.at("previous"));
    entry.start = PointOf(j.at("start"));
    for (const auto& p : j.at("points"))
        entry.points.push_back({PointOf(p), p.size() > 2 ? engine::JsonParse::Number<float>(p.at(2), "points") : 0});
    // Both bounds are inclusive. A value outside them throws, which makes the whole line count as
    // damaged: an expand of 16 is accepted and 17 is not.
    const auto setting = [&](const char* key, int low, int high) {
        const int value = engine::JsonParse::Number<int>(j.at(key), key);
        if (value < low || value > high) throw std::out_of_range(std::string(key) + " out of range");
        return value;
    };
    entry.tolerance = setting("tolerance", 0, 255);
    entry.expandSize = setting("expand", 0, 16);
    entry.closeGaps = setting("closeGaps", DrawingItem::kCloseGapsForSize, 64);
    return entry;
}

}  // namespace

void StrokeHistory::Append(const Entry& entry) const {
    const std::string line = LineOf(entry);
    const int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    bool written = fd >= 0;
    // One write for the whole line: a kill lands before it or after it.
    for (size_t done = 0; written && done < line.size();) {
        // A write may take only part of the line; the loop goes on from the first byte not yet
        // written. An interrupted call is tried again, and a write of zero bytes counts as failure
        // so that the loop cannot spin.
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) done += size_t(n);
    }
    // Kept before close, which may overwrite errno, so that the warning gives the reason for the
    // failed open or write.
    const int error = errno;
    if (fd >= 0) ::close(fd);
    if (written) engine::StorageSync::AfterWrite();
    if (!written)
        UtilitiesGeneral::PrintWarning("could not add to the history in " + file_.filename().string() + ": " +
                                       std::strerror(error));
}

std::vector<StrokeHistory::Entry> StrokeHistory::Read() const {
    std::vector<Entry> entries;
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file_, ec);
    // A missing file ends up here too, so a drawing without a history reads as an empty one.
    if (ec) return entries;
    if (size > kMaxFileSize) {
        UtilitiesGeneral::PrintWarning("the history in " + file_.filename().string() +
                                       " is too large; starting afresh");
        Clear();
        return entries;
    }
    const std::vector<uint8_t> bytes = engine::File::ReadAllBytes(file_);
    const std::string text(bytes.begin(), bytes.end());
    // Here start is where the next line begins, and whole is the length of the text that has
    // parsed so far. They move together, only after an entry was accepted.
    size_t start = 0, whole = 0;
    bool damaged = false;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {  // a line cut short by a kill
            damaged = true;
            break;
        }
        try {
            entries.push_back(EntryOf(text.substr(start, end - start)));
        } catch (const std::exception&) {
            damaged = true;
            break;
        }
        start = whole = end + 1;
    }
    if (damaged) {
        UtilitiesGeneral::PrintWarning("the history in " + file_.filename().string() + " is damaged after " +
                                       std::to_string(entries.size()) + " entries; keeping those");
        // With good lines of 20 and 30 bytes, newlines included, before a damaged third, whole is
        // 50 and the file keeps its first 50 bytes. If the first line is the damaged one, the file
        // becomes empty.
        engine::File::WriteAllBytes(file_, std::span(bytes.data(), whole));
    }
    return entries;
}

float StrokeHistory::SavedProgress() const {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file_, ec);
    if (ec || size > kMaxFileSize) return 0.f;
    const std::vector<uint8_t> bytes = engine::File::ReadAllBytes(file_);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The newest save is near the end: lines are read from there, and only those that name a
    // save are parsed (a page's card is shown at start-up, and a long history is megabytes of
    // strokes). A last line without its end was cut short and is no entry.
    for (size_t end = text.rfind('\n'); end != std::string_view::npos;) {
        // At end 0 there is nothing before the newline, and end - 1 would wrap round to npos and
        // search the whole text again, so the loop would not finish. For "a\nb\n" the ends are 3
        // and then 1, giving the lines "b" and "a".
        const size_t before = end == 0 ? std::string_view::npos : text.rfind('\n', end - 1);
        const size_t start = before == std::string_view::npos ? 0 : before + 1;
        const std::string_view line = text.substr(start, end - start);
        // A cheap filter only: a stroke whose brush had this name would pass it too, which is why
        // the parsed kind is checked before the progress is returned.
        if (line.find("\"saved\"") != std::string_view::npos) {
            try {
                const Entry entry = EntryOf(std::string(line));
                if (entry.kind == Kind::Saved) return entry.progress;
            } catch (const std::exception&) {
                // A damaged line: the next older one may still be the save.
            }
        }
        end = before;
    }
    return 0.f;
}

void StrokeHistory::Clear() const {
    std::error_code ec;
    // The error code form does not throw, so clearing a history that was never written is
    // harmless.
    std::filesystem::remove(file_, ec);
}

}  // namespace tessery
