#include "engine/core/JsonParse.h"

#include <nlohmann/json.hpp>

#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng
{

namespace
{

// Builds the document from the library's event reader, which keeps its own nesting on the heap. Our builder
// stops at the depth bound and appends object members itself: the ordered document's own insert searches the
// members linearly for each key, which makes a wide object quadratic.
template <class J> class Builder
{
public:
    using Int = typename J::number_integer_t;
    using Unsigned = typename J::number_unsigned_t;
    using Float = typename J::number_float_t;
    using String = typename J::string_t;
    using Binary = typename J::binary_t;

    explicit Builder(J& root) : m_root(root) {}

    bool null() { return Put(J(nullptr)); }
    bool boolean(bool v) { return Put(J(v)); }
    bool number_integer(Int v) { return Put(J(v)); }
    bool number_unsigned(Unsigned v) { return Put(J(v)); }
    bool number_float(Float v, const String&) { return Put(J(v)); }
    bool string(String& v) { return Put(J(std::move(v))); }
    bool binary(Binary& v) { return Put(J::binary(std::move(v))); }

    bool start_object(std::size_t) { return Open(J::value_t::object); }
    bool start_array(std::size_t) { return Open(J::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(String& name)
    {
        Frame& frame = m_stack.back();
        auto& members = frame.value->template get_ref<typename J::object_t&>();
        if constexpr (kIsOrdered)
        {
            const auto [it, isNew] = frame.keys.try_emplace(name, members.size());
            // The member list is a vector underneath; appending to it skips the per-key search.
            using Base = std::vector<typename J::object_t::value_type, typename J::object_t::allocator_type>;
            auto& list = static_cast<Base&>(members);
            if (isNew) list.emplace_back(std::move(name), J());
            frame.slot = &list[it->second].second;
            *frame.slot = J();
        }
        else
        {
            frame.slot = &members[std::move(name)];
            *frame.slot = J();
        }
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&)
    {
        m_error = "not valid JSON (byte " + std::to_string(position) + ")";
        return false;
    }

    [[nodiscard]] const std::string& Error() const { return m_error; }

private:
    static constexpr bool kIsOrdered = std::is_same_v<J, nlohmann::ordered_json>;
    struct Frame
    {
        J* value = nullptr;
        J* slot = nullptr;                            // the member the next value fills (objects)
        std::unordered_map<String, std::size_t> keys; // member index by name (ordered objects)
    };

    // Where the next value goes: the root, the member named by the last key, or the end of the open array.
    J* Slot()
    {
        if (m_stack.empty()) return &m_root;
        Frame& frame = m_stack.back();
        if (frame.value->is_array())
        {
            frame.value->template get_ref<typename J::array_t&>().emplace_back();
            return &frame.value->back();
        }
        return frame.slot;
    }

    bool Put(J&& value)
    {
        *Slot() = std::move(value);
        return true;
    }

    bool Open(typename J::value_t type)
    {
        if (static_cast<int>(m_stack.size()) >= kJsonMaxDepth)
        {
            m_error = "nests deeper than " + std::to_string(kJsonMaxDepth) + " levels";
            return false;
        }
        J* value = Slot();
        *value = J(type);
        m_stack.push_back(Frame{value, nullptr, {}});
        return true;
    }

    bool Close()
    {
        m_stack.pop_back();
        return true;
    }

    J& m_root;
    std::vector<Frame> m_stack;
    std::string m_error;
};

template <class J> bool Parse(std::string_view text, J& out, std::string& error)
{
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
    out = J();
    Builder<J> builder(out);
    bool ok = false;
    try
    {
        ok = J::sax_parse(text.begin(), text.end(), &builder);
    }
    catch (const nlohmann::json::exception&)
    {
        ok = false;
    }
    if (ok) return true;
    error = builder.Error().empty() ? "not valid JSON" : builder.Error();
    out = J();
    return false;
}

} // namespace

bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error) { return Parse(text, out, error); }

bool ParseJson(std::string_view text, nlohmann::ordered_json& out, std::string& error)
{
    return Parse(text, out, error);
}

} // namespace eng
