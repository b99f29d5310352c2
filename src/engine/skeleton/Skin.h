#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng
{

// A named set of attachments: for each slot, attachment names mapped to attachments of the skeleton's data.
// Skins combine by union, so a base skin plus a colour skin makes one skin holding both.
class Skin
{
public:
    struct Entry
    {
        int slot = 0;
        std::string name;   // the attachment name slots and keys refer to
        int attachment = 0; // index into SkeletonData::attachments
    };

    Skin() = default;
    explicit Skin(std::string name) : m_name(std::move(name)) {}

    [[nodiscard]] const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // Empties the skin, keeping its storage: a skin rebuilt for each colour change allocates nothing once grown.
    void Clear()
    {
        m_name.clear();
        m_entries.clear();
    }
    void AppendName(std::string_view part);                        // "a" then "b" names the skin "a+b"
    void Add(int slot, std::string_view name, int attachment);     // replaces an entry of the same slot and name
    void AddSkin(const Skin& other);                               // union; on a clash `other` wins
    [[nodiscard]] int Find(int slot, std::string_view name) const; // the attachment index, -1 when absent
    [[nodiscard]] const std::vector<Entry>& Entries() const { return m_entries; }
    [[nodiscard]] bool IsEmpty() const { return m_entries.empty(); }

private:
    std::string m_name;
    std::vector<Entry> m_entries;
};

} // namespace eng
