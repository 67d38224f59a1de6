#include "tools/render/gif_lzw.h"

#include <cstring>

namespace {

constexpr int32_t kLargestCodeBits = 12;
// No code is given out past 4094, as giflib does: some decoders mishandle
// 4095.
constexpr int32_t kCodeLimit = (1 << kLargestCodeBits) - 1;

// The string table as one slot for every (string, next index) pair, valid
// while its stamp is the table's current one: clearing the table is a new
// stamp, not megabytes of zeroes. A string's slots lie side by side, as
// many as the image's palette has entries, so that a small palette's table
// stays in the cache.
struct TableSlot {
  uint16_t stamp;
  uint16_t code;
};
struct StringTable {
  TableSlot slots[1 << (kLargestCodeBits + 8)];
  uint16_t current;
  int32_t indexBits;
};
StringTable Table;

inline TableSlot& Slot(int32_t prefix, uint8_t index) {
  return Table.slots[static_cast<uint32_t>(prefix) << Table.indexBits | index];
}

// The code of string `prefix` followed by `index`, or -1.
inline int32_t Lookup(int32_t prefix, uint8_t index) {
  const TableSlot& slot = Slot(prefix, index);
  return slot.stamp == Table.current ? slot.code : -1;
}

// Each string's last index, to tell which choice carries a run on.
uint8_t LastIndex[1 << kLargestCodeBits];

inline void Define(int32_t prefix, uint8_t index, int32_t code) {
  Slot(prefix, index) = {Table.current, static_cast<uint16_t>(code)};
  LastIndex[code] = index;
}

inline void Forget(int32_t prefix, uint8_t index) { Slot(prefix, index).stamp = 0; }

void ClearTable() {
  if (++Table.current == 0) {
    std::memset(Table.slots, 0, sizeof Table.slots);
    Table.current = 1;
  }
}

// Codes packed low bit first into sub-blocks of up to 255 bytes, each after
// its length.
struct CodeWriter {
  uint8_t* out;
  size_t capacity;
  size_t used;
  size_t blockStart;  // where the current sub-block's length byte is
  uint32_t bits;
  int32_t bitCount;
  bool overflowed;
};

void PutByte(CodeWriter& writer, uint8_t byte) {
  if (writer.used == writer.capacity) {
    writer.overflowed = true;
    return;
  }
  writer.out[writer.used++] = byte;
}

void PutDataByte(CodeWriter& writer, uint8_t byte) {
  if (writer.used - writer.blockStart == 256) {
    if (!writer.overflowed) writer.out[writer.blockStart] = 255;
    writer.blockStart = writer.used;
    PutByte(writer, 0);
  }
  PutByte(writer, byte);
}

void PutCode(CodeWriter& writer, int32_t code, int32_t width) {
  writer.bits |= static_cast<uint32_t>(code) << writer.bitCount;
  writer.bitCount += width;
  while (writer.bitCount >= 8) {
    PutDataByte(writer, static_cast<uint8_t>(writer.bits));
    writer.bits >>= 8;
    writer.bitCount -= 8;
  }
}

// How many strings are followed at once where pixels offer two indices: a
// few suffice, since most branches die within a pixel or two.
constexpr int32_t kLiveStrings = 8;

// The longest string in the table that the pixels from `start` can spell,
// the first pixel taken as `first`. Returns where it ends, and its code in
// `code`: of equally long strings, the newest, which tends to lead on to
// longer ones.
size_t LongestMatch(const uint8_t* index, const uint8_t* other, size_t count, size_t start, uint8_t first,
                    int32_t& code) {
  // This pixel's strings and the next pixel's, trading places each pixel.
  // Left uninitialised but for the first: this runs once a code, and
  // zeroing the rest cost a tenth of a gif's time.
  int32_t strings[2][2 * kLiveStrings];
  strings[0][0] = first;
  int32_t* live = strings[0];
  int32_t* next = strings[1];
  int32_t liveCount = 1;
  size_t end = start + 1;
  for (; end < count; ++end) {
    // Most of the way one string is followed, and of a pixel's two indices
    // at most one carries it on (in an unchanged stretch the table rarely
    // holds both): a loop of its own, the string kept in a register. It
    // hands over to the loop below only where the string forks.
    if (liveCount == 1) {
      int32_t string = live[0];
      for (; end < count; ++end) {
        const int32_t viaIndex = Lookup(string, index[end]);
        const int32_t viaOther = other[end] == index[end] ? -1 : Lookup(string, other[end]);
        if (viaIndex >= 0 && viaOther >= 0) break;
        if (viaIndex < 0 && viaOther < 0) {
          code = string;
          return end;
        }
        string = viaIndex >= 0 ? viaIndex : viaOther;
      }
      live[0] = string;
      if (end == count) break;
    }
    // Each string carried on by the pixel's index, then by its other one.
    // Every string found is stored, without a branch, and the list cut to
    // its first kLiveStrings after: the same strings as stopping at the
    // limit, at a fraction of the tests.
    int32_t nextCount = 0;
    const uint8_t here = index[end], hereOther = other[end];
    if (here == hereOther) {
      for (int32_t i = 0; i < liveCount; ++i) {
        next[nextCount] = Lookup(live[i], here);
        nextCount += next[nextCount] >= 0;
      }
    } else {
      for (int32_t i = 0; i < liveCount; ++i) {
        next[nextCount] = Lookup(live[i], here);
        nextCount += next[nextCount] >= 0;
        next[nextCount] = Lookup(live[i], hereOther);
        nextCount += next[nextCount] >= 0;
      }
    }
    if (nextCount > kLiveStrings) nextCount = kLiveStrings;
    if (nextCount == 0) break;
    int32_t* const followed = live;
    live = next;
    next = followed;
    liveCount = nextCount;
  }
  code = live[0];
  for (int32_t i = 1; i < liveCount; ++i) code = live[i] > code ? live[i] : code;
  return end;
}

}  // namespace

size_t EncodeLzwImage(const uint8_t* index, const uint8_t* other, size_t count, int32_t minCodeSize, uint8_t* out,
                      size_t capacity) {
  const int32_t clearCode = 1 << minCodeSize;
  const int32_t endCode = clearCode + 1;
  CodeWriter writer = {out, capacity, 0, 1, 0, 0, false};
  PutByte(writer, static_cast<uint8_t>(minCodeSize));
  PutByte(writer, 0);  // the first sub-block's length, filled in below
  // Only the first clear code is ever sent; see the full table below.

  Table.indexBits = minCodeSize;
  ClearTable();
  int32_t width = minCodeSize + 1;
  int32_t nextCode = endCode + 1;
  PutCode(writer, clearCode, width);
  // The decoder defines each code one string late, as the string before and
  // the first index of the next: `pending` is that earlier string.
  int32_t pending = -1;
  int32_t pendingCode = 0;
  for (size_t start = 0; start < count;) {
    uint8_t first = index[start];
    int32_t code = 0;
    if (pending < 0) {
      start = LongestMatch(index, other, count, start, first, code);
    } else if (other[start] == first) {
      Define(pending, first, pendingCode);
      start = LongestMatch(index, other, count, start, first, code);
    } else {
      // Either index may begin the string: the one that matches further,
      // or at a tie the one that carries on the string before.
      Define(pending, first, pendingCode);
      const size_t reach = LongestMatch(index, other, count, start, first, code);
      Forget(pending, first);
      Define(pending, other[start], pendingCode);
      int32_t otherCode = 0;
      const size_t otherReach = LongestMatch(index, other, count, start, other[start], otherCode);
      const int32_t lastOfPending = pending < clearCode ? pending : LastIndex[pending];
      if (otherReach > reach || (otherReach == reach && other[start] == lastOfPending)) {
        start = otherReach;
        code = otherCode;
      } else {
        Forget(pending, other[start]);
        Define(pending, first, pendingCode);
        start = reach;
      }
    }
    PutCode(writer, code, width);
    if (start == count) break;
    if (nextCode < kCodeLimit) {
      pending = code;
      pendingCode = nextCode++;
      if (nextCode > (1 << width) && width < kLargestCodeBits) ++width;
    } else {
      // A full table is kept, not cleared (GIF lets the clear code wait):
      // the strings of a frame's top still serve its bottom, where a
      // cleared table would learn them again. At scale 5 this saves a tenth.
      pending = -1;
    }
  }
  PutCode(writer, endCode, width);
  if (writer.bitCount > 0) PutDataByte(writer, static_cast<uint8_t>(writer.bits));
  if (writer.overflowed) return 0;
  writer.out[writer.blockStart] = static_cast<uint8_t>(writer.used - writer.blockStart - 1);
  if (writer.used - writer.blockStart > 1) PutByte(writer, 0);  // the terminator
  if (writer.overflowed) return 0;
  return writer.used;
}
