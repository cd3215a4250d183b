#include "chart/view/ChartLayerComposer.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace quantelo {

namespace {

// x × a / 255 per 8-bit channel, rounded as QPainter's raster blends round
// ((t + t / 256 + 128) / 256 for t = x × a, two channels a word).
inline quint32 composeByteMul(quint32 x, quint32 a) {
    quint32 t = (x & 0xff00ffU) * a;
    t = (t + ((t >> 8) & 0xff00ffU) + 0x800080U) >> 8;
    t &= 0xff00ffU;
    x = ((x >> 8) & 0xff00ffU) * a;
    x = x + ((x >> 8) & 0xff00ffU) + 0x800080U;
    x &= 0xff00ff00U;
    return x | t;
}

// Source-over of premultiplied s onto d: s + d × (255 − alpha of s) / 255.
// With s opaque it gives s, with s transparent d (d × 255 / 255 rounds back
// to d), so no pixel needs a branch.
inline quint32 composeOver(quint32 s, quint32 d) { return s + composeByteMul(d, 255 - (s >> 24)); }

// Source-over of `count` premultiplied pixels onto `dst`, one at a time.
void composeSpanPlain(quint32* dst, const quint32* src, int count) {
    for (int x = 0; x < count; ++x) {
        if (src[x] != 0) {
            dst[x] = composeOver(src[x], dst[x]);
        }
    }
}

// The same onto a row of the background colour `ground`: each pixel is
// written once and the target is not read.
void composeOntoGroundPlain(quint32* dst, const quint32* src, int count, quint32 ground) {
    for (int x = 0; x < count; ++x) {
        dst[x] = src[x] != 0 ? composeOver(src[x], ground) : ground;
    }
}

#if defined(__GNUC__) && defined(__x86_64__)
#define QUANTELO_COMPOSE_AVX2 1
// The same eight pixels at a time, with the same rounding in each 16-bit
// lane: blocks wholly transparent are stepped over, wholly opaque copied.
__attribute__((target("avx2"))) void composeSpanAvx2(quint32* dst, const quint32* src, int count) {
    const __m256i low = _mm256_set1_epi32(0x00ff00ff);
    const __m256i full = _mm256_set1_epi32(255);
    const __m256i half = _mm256_set1_epi16(0x80);
    const __m256i alphas = _mm256_set1_epi32(static_cast<int>(0xff000000U));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
        if (_mm256_testz_si256(s, s) != 0) {
            continue;
        }
        auto* at = reinterpret_cast<__m256i*>(dst + x);
        if (_mm256_testc_si256(s, alphas) != 0) {
            _mm256_storeu_si256(at, s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(at);
        // 255 − alpha in both 16-bit halves of each pixel.
        __m256i a = _mm256_sub_epi32(full, _mm256_srli_epi32(s, 24));
        a = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
        __m256i rb = _mm256_mullo_epi16(_mm256_and_si256(d, low), a);
        rb = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(rb, _mm256_srli_epi16(rb, 8)), half), 8);
        __m256i ag = _mm256_mullo_epi16(_mm256_srli_epi16(d, 8), a);
        ag = _mm256_andnot_si256(low, _mm256_add_epi16(_mm256_add_epi16(ag, _mm256_srli_epi16(ag, 8)), half));
        _mm256_storeu_si256(at, _mm256_add_epi32(s, _mm256_or_si256(rb, ag)));
    }
    composeSpanPlain(dst + x, src + x, count - x);
}

__attribute__((target("avx2"))) void composeOntoGroundAvx2(quint32* dst, const quint32* src, int count,
                                                           quint32 ground) {
    const __m256i low = _mm256_set1_epi32(0x00ff00ff);
    const __m256i full = _mm256_set1_epi32(255);
    const __m256i half = _mm256_set1_epi16(0x80);
    const __m256i alphas = _mm256_set1_epi32(static_cast<int>(0xff000000U));
    const __m256i d = _mm256_set1_epi32(static_cast<int>(ground));
    const __m256i groundRB = _mm256_and_si256(d, low);
    const __m256i groundAG = _mm256_srli_epi16(d, 8);
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
        auto* at = reinterpret_cast<__m256i*>(dst + x);
        if (_mm256_testz_si256(s, s) != 0) {
            _mm256_storeu_si256(at, d);
            continue;
        }
        if (_mm256_testc_si256(s, alphas) != 0) {
            _mm256_storeu_si256(at, s);
            continue;
        }
        __m256i a = _mm256_sub_epi32(full, _mm256_srli_epi32(s, 24));
        a = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
        __m256i rb = _mm256_mullo_epi16(groundRB, a);
        rb = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(rb, _mm256_srli_epi16(rb, 8)), half), 8);
        __m256i ag = _mm256_mullo_epi16(groundAG, a);
        ag = _mm256_andnot_si256(low, _mm256_add_epi16(_mm256_add_epi16(ag, _mm256_srli_epi16(ag, 8)), half));
        _mm256_storeu_si256(at, _mm256_add_epi32(s, _mm256_or_si256(rb, ag)));
    }
    composeOntoGroundPlain(dst + x, src + x, count - x, ground);
}

// The first pixel of [from, to) that is not transparent, `to` without one:
// 32 pixels a test, then the block of 8 that holds it.
__attribute__((target("avx2"))) int firstInkedAvx2(const quint32* row, int from, int to) {
    int x = from;
    for (; x + 32 <= to; x += 32) {
        const auto* at = reinterpret_cast<const __m256i*>(row + x);
        const __m256i any =
            _mm256_or_si256(_mm256_or_si256(_mm256_loadu_si256(at), _mm256_loadu_si256(at + 1)),
                            _mm256_or_si256(_mm256_loadu_si256(at + 2), _mm256_loadu_si256(at + 3)));
        if (_mm256_testz_si256(any, any) == 0) {
            break;
        }
    }
    for (; x < to && row[x] == 0; ++x) {
    }
    return x;
}

// The last pixel of [from, to) that is not transparent, from − 1 without one.
__attribute__((target("avx2"))) int lastInkedAvx2(const quint32* row, int from, int to) {
    int x = to;
    for (; x - 32 >= from; x -= 32) {
        const auto* at = reinterpret_cast<const __m256i*>(row + x - 32);
        const __m256i any =
            _mm256_or_si256(_mm256_or_si256(_mm256_loadu_si256(at), _mm256_loadu_si256(at + 1)),
                            _mm256_or_si256(_mm256_loadu_si256(at + 2), _mm256_loadu_si256(at + 3)));
        if (_mm256_testz_si256(any, any) == 0) {
            break;
        }
    }
    for (; x > from && row[x - 1] == 0; --x) {
    }
    return x - 1;
}

const bool composeHasAvx2 = __builtin_cpu_supports("avx2") != 0;
#endif

int firstInked(const quint32* row, int from, int to) {
#if defined(QUANTELO_COMPOSE_AVX2)
    if (composeHasAvx2) {
        return firstInkedAvx2(row, from, to);
    }
#endif
    int x = from;
    for (; x < to && row[x] == 0; ++x) {
    }
    return x;
}

int lastInked(const quint32* row, int from, int to) {
#if defined(QUANTELO_COMPOSE_AVX2)
    if (composeHasAvx2) {
        return lastInkedAvx2(row, from, to);
    }
#endif
    int x = to;
    for (; x > from && row[x - 1] == 0; --x) {
    }
    return x - 1;
}

void composeOntoGround(quint32* dst, const quint32* src, int count, quint32 ground) {
#if defined(QUANTELO_COMPOSE_AVX2)
    if (composeHasAvx2) {
        composeOntoGroundAvx2(dst, src, count, ground);
        return;
    }
#endif
    composeOntoGroundPlain(dst, src, count, ground);
}

void composeSpan(quint32* dst, const quint32* src, int count) {
#if defined(QUANTELO_COMPOSE_AVX2)
    if (composeHasAvx2) {
        composeSpanAvx2(dst, src, count);
        return;
    }
#endif
    composeSpanPlain(dst, src, count);
}

} // namespace

bool ChartLayerComposer::composesInto(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
}

QRgb ChartLayerComposer::sourceOver(QRgb source, QRgb destination) {
    return composeOver(source, destination);
}

bool ChartLayerComposer::inkedSpan(const quint32* row, int count, int& first, int& last) {
    const int begin = firstInked(row, 0, count);
    if (begin >= count) {
        return false;
    }
    first = begin;
    // Back to `begin` itself when it is the only one.
    last = lastInked(row, begin + 1, count);
    return true;
}

void ChartLayerComposer::compose(QImage& target, QPoint origin, const QRect& area, QRgb background,
                                 std::span<const ChartLayerPart> layers) {
    // The area in layer pixels that lands inside the target.
    const QRect rows = area & target.rect().translated(-origin);
    if (rows.isEmpty()) {
        return;
    }
    const quint32 ground = background | 0xff000000U;
    // The layers' rectangles cut to the area, bottom layer first.
    struct Span {
        const QImage* image;
        QRect rect;
        std::size_t layer;
    };
    std::vector<Span> spans;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const ChartLayerPart& layer = layers[i];
        if (layer.image == nullptr || layer.painted == nullptr) {
            continue;
        }
        for (const QRect& painted : *layer.painted) {
            const QRect cut = painted & rows & layer.image->rect();
            if (!cut.isEmpty()) {
                spans.push_back({layer.image, cut, i});
            }
        }
    }
    // The layers' runs cut to the area. A run under no part or run of a
    // higher layer is written over the rest once it is composed; one under
    // such ink is composed with the rest, read from its image like a part.
    std::vector<PixelRun> over;
    const std::size_t partSpans = spans.size();
    // The parts of the layers above `below`: the last of the spans so far.
    const auto partsAbove = [&](std::size_t below) {
        return std::find_if(spans.begin(), spans.begin() + static_cast<std::ptrdiff_t>(partSpans),
                            [below](const Span& span) { return span.layer > below; }) -
               spans.begin();
    };
    const auto inkAbove = [&](std::size_t below, std::ptrdiff_t above, const QRect& column) {
        const auto parts = spans.begin() + static_cast<std::ptrdiff_t>(partSpans);
        if (std::any_of(spans.begin() + above, parts,
                        [&](const Span& span) { return span.rect.intersects(column); })) {
            return true;
        }
        for (std::size_t i = below + 1; i < layers.size(); ++i) {
            if (layers[i].runs != nullptr &&
                std::any_of(layers[i].runs->begin(), layers[i].runs->end(), [&](const PixelRun& run) {
                    return run.x == column.left() && run.from <= column.bottom() && run.to > column.top();
                })) {
                return true;
            }
        }
        return false;
    };
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const ChartLayerPart& layer = layers[i];
        if (layer.image == nullptr || layer.runs == nullptr) {
            continue;
        }
        const QRect bounds = rows & layer.image->rect();
        const std::ptrdiff_t above = partsAbove(i);
        for (const PixelRun& run : *layer.runs) {
            const int from = std::max(run.from, bounds.top());
            const int to = std::min(run.to, bounds.bottom() + 1);
            if (run.x < bounds.left() || run.x > bounds.right() || from >= to) {
                continue;
            }
            const QRect column(run.x, from, 1, to - from);
            if (inkAbove(i, above, column)) {
                spans.push_back({layer.image, column, i});
            } else {
                over.push_back({run.x, from, to, run.colour});
            }
        }
    }
    if (spans.size() > partSpans) {
        std::stable_sort(spans.begin(), spans.end(),
                         [](const Span& a, const Span& b) { return a.layer < b.layer; });
    }
    const auto targetLine = static_cast<std::ptrdiff_t>(target.bytesPerLine());
    uchar* targetBits = target.bits();
    // The area is cut into bands of rows over which the same spans lie, and
    // each band's rows where those spans begin and end. In each piece of a
    // row the lowest layer is composed onto the background as it is written
    // and the others over it, while the row is in the cache.
    std::vector<int> bands{rows.top(), rows.bottom() + 1};
    for (const Span& span : spans) {
        bands.push_back(span.rect.top());
        bands.push_back(span.rect.bottom() + 1);
    }
    std::sort(bands.begin(), bands.end());
    bands.erase(std::unique(bands.begin(), bands.end()), bands.end());
    std::vector<const Span*> active;
    std::vector<int> cuts;
    // A band's pieces of a row (between two cuts) and, for each, the spans
    // over it bottom layer first (each layer's rectangles do not overlap).
    struct Piece {
        int from;
        int count;
        std::size_t firstCover;
        std::size_t covers;
    };
    std::vector<Piece> pieces;
    std::vector<const Span*> covers;
    std::vector<std::size_t> coverEnds;
    // The runs with nothing above them, by their first row: each row's are
    // written over it once its pieces are composed, while it is in the
    // cache (down a column, every pixel would be a line of its own to
    // fetch). Those over a row are kept in the order they were gathered.
    std::vector<std::size_t> overByRow(over.size());
    if (!over.empty()) {
        // Counted into place by their first rows.
        std::vector<std::size_t> rowStarts(static_cast<std::size_t>(rows.height()) + 1, 0);
        for (const PixelRun& run : over) {
            ++rowStarts[static_cast<std::size_t>(run.from - rows.top()) + 1];
        }
        std::partial_sum(rowStarts.begin(), rowStarts.end(), rowStarts.begin());
        for (std::size_t k = 0; k < over.size(); ++k) {
            overByRow[rowStarts[static_cast<std::size_t>(over[k].from - rows.top())]++] = k;
        }
    }
    std::size_t nextOver = 0;
    std::vector<std::size_t> overRow;
    for (std::size_t band = 0; band + 1 < bands.size(); ++band) {
        const int first = bands[band];
        const int end = bands[band + 1];
        active.clear();
        cuts.assign({rows.left(), rows.right() + 1});
        for (const Span& span : spans) {
            if (first >= span.rect.top() && first <= span.rect.bottom()) {
                active.push_back(&span);
                cuts.push_back(span.rect.left());
                cuts.push_back(span.rect.right() + 1);
            }
        }
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        // Each span covers the pieces from its left cut to its right one.
        pieces.clear();
        for (std::size_t c = 0; c + 1 < cuts.size(); ++c) {
            pieces.push_back({cuts[c], cuts[c + 1] - cuts[c], 0, 0});
        }
        const auto pieceAt = [&](int x) {
            return static_cast<std::size_t>(std::lower_bound(cuts.begin(), cuts.end(), x) - cuts.begin());
        };
        for (const Span* span : active) {
            for (std::size_t p = pieceAt(span->rect.left()), to = pieceAt(span->rect.right() + 1); p < to;
                 ++p) {
                ++pieces[p].covers;
            }
        }
        std::size_t total = 0;
        coverEnds.assign(pieces.size(), 0);
        for (std::size_t p = 0; p < pieces.size(); ++p) {
            pieces[p].firstCover = total;
            coverEnds[p] = total;
            total += pieces[p].covers;
        }
        covers.resize(total);
        // In layer order, as the spans were gathered.
        for (const Span* span : active) {
            for (std::size_t p = pieceAt(span->rect.left()), to = pieceAt(span->rect.right() + 1); p < to;
                 ++p) {
                covers[coverEnds[p]++] = span;
            }
        }
        for (int y = first; y < end; ++y) {
            auto* dst = reinterpret_cast<quint32*>(targetBits + targetLine * (origin.y() + y)) + origin.x();
            for (const Piece& piece : pieces) {
                if (piece.covers == 0) {
                    std::fill_n(dst + piece.from, piece.count, ground);
                    continue;
                }
                for (std::size_t k = 0; k < piece.covers; ++k) {
                    const Span* span = covers[piece.firstCover + k];
                    const auto* src =
                        reinterpret_cast<const quint32*>(span->image->constScanLine(y)) + piece.from;
                    if (k == 0) {
                        composeOntoGround(dst + piece.from, src, piece.count, ground);
                    } else {
                        composeSpan(dst + piece.from, src, piece.count);
                    }
                }
            }
            // Nothing above them: their colour over what lies under.
            if (nextOver < overByRow.size() && over[overByRow[nextOver]].from == y) {
                for (; nextOver < overByRow.size() && over[overByRow[nextOver]].from == y; ++nextOver) {
                    overRow.push_back(overByRow[nextOver]);
                }
                std::sort(overRow.begin(), overRow.end());
            }
            if (!overRow.empty()) {
                for (const std::size_t k : overRow) {
                    quint32& pixel = dst[over[k].x];
                    pixel = composeOver(over[k].colour, pixel);
                }
                std::erase_if(overRow, [&over, y](std::size_t k) { return over[k].to == y + 1; });
            }
        }
    }
}

} // namespace quantelo
