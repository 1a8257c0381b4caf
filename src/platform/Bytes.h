#pragma once
// Compact binary writing and reading, for replay tapes and the snapshots inside them.
//
// Integers go as LEB128 varints (signed ones zigzagged first), reals as their exact bits. The reader
// never reads past its span: a read that would (a truncated or damaged tape) sets failed() and yields
// zeros from then on, so a decoder checks once at the end instead of after every field.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace sw {

class ByteWriter {
public:
    void u8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            u8(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        u8(static_cast<std::uint8_t>(v));
    }
    void svarint(std::int64_t v) {
        varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
    }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            u8(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            u8(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
    void f64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        u64(bits);
    }
    // Exact, and short for the whole numbers pointers and screen sizes mostly are.
    void f32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        // The range test comes first: it also turns away NaN, which no integer cast may see.
        if (v > -(1 << 24) && v < (1 << 24) && v == static_cast<float>(static_cast<std::int32_t>(v)) &&
            !(v == 0 && bits != 0)) {
            std::int64_t whole = static_cast<std::int32_t>(v);
            varint(((static_cast<std::uint64_t>(whole) << 1) ^ static_cast<std::uint64_t>(whole >> 63)) << 1);
        } else {
            varint((std::uint64_t{bits} << 1) | 1);
        }
    }
    void text(std::string_view s) {
        varint(s.size());
        out_.append(s);
    }
    void append(std::string_view bytes) { out_.append(bytes); }

    const std::string& bytes() const { return out_; }
    std::string& bytes() { return out_; }
    std::size_t size() const { return out_.size(); }

private:
    std::string out_;
};

class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : data_(bytes) {}

    std::uint8_t u8() {
        if (at_ >= data_.size()) {
            failed_ = true;
            return 0;
        }
        return static_cast<std::uint8_t>(data_[at_++]);
    }
    std::uint64_t varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t b = u8();
            if (failed_) {
                return 0;
            }
            // The tenth byte may carry only the top bit of a 64-bit value.
            if (shift == 63 && b > 1) {
                break;
            }
            v |= std::uint64_t{b & 0x7fu} << shift;
            if ((b & 0x80) == 0) {
                return v;
            }
        }
        failed_ = true;
        return 0;
    }
    std::int64_t svarint() {
        std::uint64_t v = varint();
        return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
    }
    std::uint32_t u32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            v |= std::uint32_t{u8()} << (8 * i);
        }
        return v;
    }
    std::uint64_t u64() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) {
            v |= std::uint64_t{u8()} << (8 * i);
        }
        return v;
    }
    double f64() {
        std::uint64_t bits = u64();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    float f32() {
        std::uint64_t v = varint();
        if (v & 1) {
            if ((v >> 1) > 0xffffffffu) {
                failed_ = true;
                return 0;
            }
            std::uint32_t bits = static_cast<std::uint32_t>(v >> 1);
            float f;
            std::memcpy(&f, &bits, sizeof f);
            return f;
        }
        std::uint64_t z = v >> 1;
        std::int64_t whole = static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
        if (whole <= -(1 << 24) || whole >= (1 << 24)) {
            failed_ = true;
            return 0;
        }
        return static_cast<float>(whole);
    }
    // A length that cannot be longer than what is left (each item takes at least `minBytes`).
    std::size_t count(std::size_t minBytes = 1) {
        std::uint64_t n = varint();
        if (failed_ || n > left() / (minBytes ? minBytes : 1)) {
            failed_ = true;
            return 0;
        }
        return static_cast<std::size_t>(n);
    }
    std::string text() {
        std::size_t n = count();
        std::string s(data_.substr(at_, n));
        at_ += n;
        return s;
    }
    std::string_view take(std::size_t n) {
        if (n > left()) {
            failed_ = true;
            at_ = data_.size();
            return {};
        }
        std::string_view s = data_.substr(at_, n);
        at_ += n;
        return s;
    }

    bool failed() const { return failed_; }
    void fail() { failed_ = true; }
    std::size_t left() const { return data_.size() - at_; }
    std::size_t offset() const { return at_; }

private:
    std::string_view data_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

// FNV-1a, 32 bits: every change of a single byte changes the result, which is what a tape's own
// check and the game's state checksum need.
class Fnv32 {
public:
    void add(std::string_view bytes) {
        for (char c : bytes) {
            h_ = (h_ ^ static_cast<std::uint8_t>(c)) * 16777619u;
        }
    }
    std::uint32_t value() const { return h_; }

private:
    std::uint32_t h_ = 2166136261u;
};

} // namespace sw
