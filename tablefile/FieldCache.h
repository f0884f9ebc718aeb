#pragma once
// Equal texts of a table column shared as one string while a file is read.
#include <QString>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tablefile {

// A column's texts often repeat (the substance, the concentration): equal fields share
// one string instead of each holding a copy, which keeps a million-row table lean. The
// texts sit in one flat table probed in place. A column of more than a few thousand
// different texts (the time stamps; readings scattered over the whole range) is left
// unshared: its lookups would roam a table larger than the processor's cache, which
// costs more time than making each text afresh.
template <typename Unit, typename Decode>
class FieldCache {
public:
    FieldCache(Decode decode, bool share) : decode_(decode), enabled_(share) {}

    QString Get(std::basic_string_view<Unit> raw)
    {
        if (raw.empty())
            return {};
        if (!enabled_ || raw.size() > kMaxShared)
            return decode_(raw);
        if (slots_.empty())
            slots_.resize(kFirstSlots);
        const std::uint64_t hash = Hash(raw);
        std::size_t at = std::size_t(hash) & (slots_.size() - 1);
        for (;; at = (at + 1) & (slots_.size() - 1)) {
            Slot& slot = slots_[at];
            if (slot.length == 0)
                break;
            if (slot.hash == hash && slot.length == raw.size() && std::equal(raw.begin(), raw.end(), slot.key)) {
                return slot.text;
            }
        }
        QString text = decode_(raw);
        if (used_ >= kMaxEntries) {
            slots_ = {};
            enabled_ = false;
            return text;
        }
        Slot& slot = slots_[at];
        slot.hash = hash;
        slot.length = std::uint8_t(raw.size());
        std::copy(raw.begin(), raw.end(), slot.key);
        slot.text = text;
        // Kept at most three quarters full: a probe still ends within a slot or two.
        if (++used_ * 4 > qint64(slots_.size()) * 3)
            Grow();
        return text;
    }

private:
    static constexpr std::size_t kMaxShared = 24;
    static constexpr std::size_t kFirstSlots = 1024;
    static constexpr qint64 kMaxEntries = 4096;

    struct Slot {
        std::uint64_t hash = 0;
        QString text;
        std::uint8_t length = 0;  // 0: free
        Unit key[kMaxShared];
    };

    static std::uint64_t Hash(std::basic_string_view<Unit> raw)
    {
        // FNV-1a, ample for short texts.
        std::uint64_t hash = 14695981039346656037ull;
        for (const Unit u : raw)
            hash = (hash ^ std::uint64_t(std::make_unsigned_t<Unit>(u))) * 1099511628211ull;
        return hash ^ (hash >> 29);
    }

    void Grow()
    {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        for (Slot& slot : old) {
            if (slot.length == 0)
                continue;
            std::size_t at = std::size_t(slot.hash) & (slots_.size() - 1);
            while (slots_[at].length != 0)
                at = (at + 1) & (slots_.size() - 1);
            slots_[at] = std::move(slot);
        }
    }

    Decode decode_;
    std::vector<Slot> slots_;
    qint64 used_ = 0;
    bool enabled_;
};

}  // namespace tablefile
