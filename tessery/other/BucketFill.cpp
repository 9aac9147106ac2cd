#include "tessery/other/BucketFill.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "tessery/other/ScanlineFill.h"
#include "tessery/other/UtilitiesColor.h"

namespace tessery {

using engine::Color32;

namespace {

static_assert(sizeof(CodedPixel) == 2 && offsetof(CodedPixel, a) == 1 && std::endian::native == std::endian::little,
              "codes are written as the top byte of a pixel word");

// Writes `code` over a stretch of a row, in whole words.
void SetCodes(CodedPixel* row, int first, int last, uint8_t code) {
    const uint16_t top = uint16_t(code << 8);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(row);
    for (int x = first; x <= last; ++x) {
        uint16_t word;
        std::memcpy(&word, bytes + 2 * size_t(x), 2);
        word = uint16_t((word & 0x00FFu) | top);
        std::memcpy(bytes + 2 * size_t(x), &word, 2);
    }
}

// Writes `colour` over `count` pixels in whole words, so the compiler can vectorise the stores.
void Paint(Color32* pixels, int64_t count, Color32 colour) {
    uint32_t word;
    std::memcpy(&word, &colour, 4);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(pixels);
    for (int64_t i = 0; i < count; ++i) std::memcpy(bytes + 4 * size_t(i), &word, 4);
}

// Asks for a stretch of a row the walk will read and write soon, a cache line at a time.
void Prefetch(const CodedPixel* pixels, int count) {
    for (int i = 0; i < count; i += 64 / int(sizeof(CodedPixel))) __builtin_prefetch(pixels + i, 1);
}

}  // namespace

uint8_t BucketFill::RegionCode(uint8_t red, int tolerance) {
    return UtilitiesColor::IsProbablyWhite(red, tolerance) ? UtilitiesPixel::EMPTY : UtilitiesPixel::BORDER;
}

int64_t BucketFill::Fill(const Pixels& pixels, engine::Vector2 click, Color32 colour, int tolerance, int expandSize,
                         bool resetCodes) {
    pixels_ = pixels;
    const engine::Vector2Int start{static_cast<int>(click.x), static_cast<int>(click.y)};
    const int W = pixels_.width;
    const int H = pixels_.height;
    // Rows the widening may write: those of the picture that the colour layer holds.
    const int layerRows =
        W <= 0 ? 0
               : static_cast<int>(std::min<int64_t>(std::max(H, 0), static_cast<int64_t>(pixels_.layer.size()) / W));
    filledSpans_.clear();
    layerChanged_ = {};
    const bool inside = start.x >= 0 && start.x < W && start.y >= 0 && start.y < H &&
                        static_cast<int64_t>(W) * H <= static_cast<int64_t>(pixels_.codes.size()) && H <= layerRows;
    if (resetCodes && !inside) SetAllCodes(pixels_.codes, UtilitiesPixel::UNANALIZED);
    const int64_t filled = inside ? FillInside(start, colour, tolerance, expandSize, resetCodes)
                                  : FillAnywhere(start, colour, tolerance, expandSize, layerRows);
    if (expandSize >= 0) PaintWidened(colour, expandSize, layerRows);
    if (!inside || !resetCodes) {
        // Codes were left or written anywhere: the next reset covers them all.
        ForgetCodes();
        layerChanged_ = {0, 0, W - 1, H - 1};
    }
    pixels_ = {};
    return filled;
}

// The walk of ScanlineFill, pixel by pixel: a start off the picture runs on into the neighbouring
// rows of the array as it always has.
int64_t BucketFill::FillAnywhere(engine::Vector2Int start, Color32 colour, int tolerance, int expandSize,
                                 int layerRows) {
    const int W = pixels_.width;
    CodedPixel* const codes = pixels_.codes.data();
    Color32* const layer = pixels_.layer.data();
    const auto at = [W](int x, int y) { return static_cast<int64_t>(y) * W + x; };
    int64_t filled = 0;
    ScanlineFill::Run(
        start, W, pixels_.height, static_cast<int64_t>(pixels_.codes.size()),
        [&](int x, int y) { return IsFillable(codes[at(x, y)], tolerance); },
        [&](int x, int y) {
            codes[at(x, y)].a = UtilitiesPixel::FILLED;
            ++filled;
            // The widened rectangles cover the pixel itself unless it lies off the picture.
            if (expandSize < 0 || x < 0 || y < 0 || y >= layerRows) layer[at(x, y)] = colour;
        },
        [&](int first, int last, int y) { AddWidenedSpan(first, last, y, expandSize); });
    return filled;
}

void BucketFill::AddWidenedSpan(int first, int last, int y, int expandSize) {
    // A run's squares make one rectangle; an empty run widens around the point right of the queued
    // one and the queued one itself, as the walk's run edges have always been.
    if (expandSize >= 0)
        filledSpans_.push_back(last >= first ? FilledSpan{y, first, last} : FilledSpan{y, first - 1, first});
}

// The same walk on a picture the start lies in, a run at a time: the run is found and coded FILLED,
// then the rows above and below are coded over its columns and seeded. Seeds keep the walk's
// order (left to right, above before below), so every run, empty ones included, is the same.
int64_t BucketFill::FillInside(engine::Vector2Int start, Color32 colour, int tolerance, int expandSize,
                               bool resetCodes) {
    const int W = pixels_.width;
    const int H = pixels_.height;
    CodedPixel* const codes = pixels_.codes.data();
    Color32* const layer = pixels_.layer.data();
    const auto rowOf = [&](int y) { return codes + static_cast<int64_t>(y) * W; };
    // With `resetCodes` each row is reset just before the walk first reads it, while it is in the
    // cache anyway, and the rows it never reaches afterwards; only the columns the last fill
    // coded need it.
    const bool codesKnown = codedColumns_.size() == static_cast<size_t>(H) && codedWidth_ == W;
    if (resetCodes && !codesKnown) codedColumns_.assign(static_cast<size_t>(H), {0, W - 1});
    rowsReset_.assign(resetCodes ? static_cast<size_t>(H) : 0u, 0);
    codingColumns_.assign(resetCodes ? static_cast<size_t>(H) : 0u, {W, -1});
    const auto coding = [&](int y, int first, int last) {
        if (!resetCodes) return;
        auto& columns = codingColumns_[static_cast<size_t>(y)];
        columns.first = std::min(columns.first, first);
        columns.second = std::max(columns.second, last);
    };
    // A row reached for the first time is reset where the last fill coded it, except over [first,
    // last], which the caller classifies afresh in the same pass.
    const auto reach = [&](int y, int first, int last) {
        if (!resetCodes || rowsReset_[static_cast<size_t>(y)]) return false;
        const auto [coded, codedLast] = codedColumns_[static_cast<size_t>(y)];
        SetCodes(rowOf(y), coded, std::min(codedLast, first - 1), UtilitiesPixel::UNANALIZED);
        SetCodes(rowOf(y), std::max(coded, last + 1), codedLast, UtilitiesPixel::UNANALIZED);
        rowsReset_[static_cast<size_t>(y)] = 1;
        return true;
    };
    // Codes row r over the run [first, last] next to it and writes the seeds there: each row is
    // classified once, and the pixels of the run that seeded this one are FILLED, so they are
    // neither classified nor searched again.
    const auto seedsOf = [&](int r, const Seed& from, int first, int last, int* seeds) {
        if (r < 0 || r >= H) return 0;
        CodedPixel* const row = rowOf(r);
        const bool fresh = reach(r, first, last);
        coding(r, first, last);
        if (fresh || r != from.parentY) return rows_.Classify(row, first, last, tolerance, fresh, seeds);
        int count = 0;
        if (first < from.parentFirst)
            count = rows_.Classify(row, first, std::min(last, from.parentFirst - 1), tolerance, false, seeds);
        if (last > from.parentLast)
            count += rows_.Classify(row, std::max(first, from.parentLast + 1), last, tolerance, false, seeds + count);
        return count;
    };
    seedsAbove_.resize(static_cast<size_t>(W) / 2 + 2);
    seedsBelow_.resize(seedsAbove_.size());
    reach(start.y, 0, -1);
    auto& queue = seedQueue_;
    queue.assign(1, Seed{start.x, start.y, -1, 0, -1});
    int64_t filled = 0;
    for (size_t next = 0; next < queue.size(); ++next) {
        if (next >= 4096 && next * 2 >= queue.size()) {
            queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(next));
            next = 0;
        }
        const Seed seed = queue[next];  // the queue grows below
        const int y = seed.y;
        CodedPixel* const row = rowOf(y);
        int first = seed.x;
        while (first >= 0 && IsFillable(row[first], tolerance)) --first;
        ++first;
        const int last = rows_.FillRun(row, first, W - 1, tolerance) - 1;
        // The walk classified from the pixel left of the run to the one right of it.
        coding(y, std::max(first - 1, 0), std::min(last + 1, W - 1));
        AddWidenedSpan(first, last, y, expandSize);
        if (last < first) continue;
        if (expandSize < 0) {
            Paint(layer + static_cast<int64_t>(y) * W + first, last - first + 1, colour);
            layerChanged_.Include(first, last, y);
        }
        filled += last - first + 1;

        // The walk goes on away from the run that seeded this one: the row after next comes from
        // memory while this one's neighbour is worked on.
        const int ahead = y + 2 * (y - seed.parentY);
        if (seed.parentFirst <= seed.parentLast && ahead >= 0 && ahead < H)
            Prefetch(rowOf(ahead) + first, last - first + 1);
        const int above = seedsOf(y - 1, seed, first, last, seedsAbove_.data());
        const int below = seedsOf(y + 1, seed, first, last, seedsBelow_.data());
        for (int i = 0, j = 0; i < above || j < below;) {
            if (j == below || (i < above && seedsAbove_[size_t(i)] <= seedsBelow_[size_t(j)]))
                queue.push_back({seedsAbove_[size_t(i++)], y - 1, y, first, last});
            else
                queue.push_back({seedsBelow_[size_t(j++)], y + 1, y, first, last});
        }
    }
    if (resetCodes) {
        for (int y = 0; y < H; ++y) reach(y, 0, -1);
        if (!codesKnown) {
            const size_t picture = static_cast<size_t>(W) * static_cast<size_t>(H);
            auto& all = pixels_.codes;
            for (size_t i = picture; i < all.size(); ++i) all[i].a = UtilitiesPixel::UNANALIZED;
        }
        codedColumns_.swap(codingColumns_);
        codedWidth_ = W;
    }
    return filled;
}

void BucketFill::PaintWidened(Color32 colour, int expandSize, int layerRows) {
    // Row by row: the union of the rectangles of the runs within expandSize rows, merged so each
    // pixel is written once.
    auto& spans = filledSpans_;
    if (spans.empty() || layerRows <= 0) return;
    const int W = pixels_.width;
    std::sort(spans.begin(), spans.end(), [](const FilledSpan& a, const FilledSpan& b) { return a.y < b.y; });
    const int64_t firstRow = std::max<int64_t>(0, int64_t(spans.front().y) - expandSize);
    const int64_t lastRow = std::min<int64_t>(layerRows - 1, int64_t(spans.back().y) + expandSize);
    std::vector<std::pair<int, int>>& columns = widenedColumns_;
    size_t windowStart = 0;
    for (int64_t row = firstRow; row <= lastRow; ++row) {
        while (windowStart < spans.size() && spans[windowStart].y < row - expandSize) ++windowStart;
        columns.clear();
        for (size_t i = windowStart; i < spans.size() && spans[i].y <= row + expandSize; ++i) {
            const int64_t from = std::max<int64_t>(0, int64_t(spans[i].first) - expandSize);
            const int64_t to = std::min<int64_t>(W - 1, int64_t(spans[i].last) + expandSize);
            if (from <= to) columns.emplace_back(static_cast<int>(from), static_cast<int>(to));
        }
        if (columns.empty()) continue;
        if (columns.size() > 1) std::sort(columns.begin(), columns.end());
        Color32* const line = pixels_.layer.data() + row * W;
        int from = columns[0].first, to = columns[0].second;
        for (size_t i = 1; i < columns.size(); ++i) {
            if (columns[i].first > to + 1) {
                Paint(line + from, to - from + 1, colour);
                layerChanged_.Include(from, to, static_cast<int>(row));
                from = columns[i].first;
            }
            to = std::max(to, columns[i].second);
        }
        Paint(line + from, to - from + 1, colour);
        layerChanged_.Include(from, to, static_cast<int>(row));
    }
}

void BucketFill::CodesAreUnanalized(int width, int height) {
    codedColumns_.assign(static_cast<size_t>(std::max(height, 0)), {width, -1});
    codedWidth_ = width;
}

void BucketFill::SetAllCodes(std::span<CodedPixel> codes, uint8_t code) {
    for (size_t done = 0; done < codes.size();) {
        const int chunk = static_cast<int>(std::min<size_t>(codes.size() - done, 1u << 30));
        SetCodes(codes.data() + done, 0, chunk - 1, code);
        done += static_cast<size_t>(chunk);
    }
}

}  // namespace tessery
