/*
 * Turns stages and weight tables into JSON text and back. One VisitFields overload per record
 * lists its keys, and Reader and Writer both walk that list, so a key added there is read and
 * written alike. Reading parses the text, fills a default record and then checks it as a whole,
 * ending at the first failure. Writing builds an ordered JSON tree, drops the gravity keys of a
 * stage without its own gravity, refuses values without a name and lays out the text. JSON
 * exceptions end in a failure result or a logged nullopt.
 */
#include "stage/RecordJson.h"

// Contents: 1. field lists of the records  2. reading values  3. writing values  4. layout of the written text
//           5. entry points

#include <array>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonParse.h"

#include "engine/core/Log.h"
#include "stage/MysteryData.h"
#include "stage/S_TreeData.h"
#include "stage/Stage.h"
#include "stage/StageCheck.h"

namespace m3
{
namespace
{

using Json = nlohmann::ordered_json;
constexpr std::string_view kTag = "Stage";
// Weights are summed per row into an int; this bound keeps a row of 22 far from overflowing.
constexpr int kMaxWeight = 1'000'000;

// Picks out the enumerations that have a name table, so that the Read and Write overloads for
// names take them and the ones for numbers do not.
template <class T>
concept NamedEnum = std::is_enum_v<T> && requires(T value)
{
    NameTableOf(value);
};

// ---------------------------------------------------------------------------------------------------------------
// 1. Field lists, in declaration order (which is the order of the keys in the file). R is the record or const.

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, PanelData>
void VisitFields(R& r, F&& f)
{
    // The text is the key in the file. After renaming one, the reader no longer looks for the old
    // key and leaves the field at its default without an error.
    f("paneltype", r.paneltype);
    f("defence", r.defence);
    f("value", r.value);
    f("addData", r.addData);
}

// Stripping const lets one list serve both directions: Reader passes a record it may change,
// Writer a const one.
template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, Pannels>
void VisitFields(R& r, F&& f) { f("listinfo", r.listinfo); }

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, MissionInfo>
void VisitFields(R& r, F&& f)
{
    f("type", r.type);
    f("kind", r.kind);
    f("count", r.count);
}

// The two sums are left out because InitTotal can derive them again from the weights.
template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, MysteryData>
void VisitFields(R& r, F&& f) { f("List_Prob", r.List_Prob); }

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, S_TreeData>
void VisitFields(R& r, F&& f) { f("List_Prob", r.List_Prob); }

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, Stage>
void VisitFields(R& r, F&& f)
{
    f("DropDirs", r.DropDirs);
    // Decides at writing time whether the keys in kGravityKeys are kept. Reading does not consult
    // it and takes those keys whenever they are present.
    f("isUseGravity", r.isUseGravity);
    f("panels", r.panels);
    f("items", r.items);
    f("colors", r.colors);
    f("focus", r.focus);
    f("defaultSpawnLine", r.defaultSpawnLine);
    f("foodSpawnLine", r.foodSpawnLine);
    f("SpiralSpawnLine", r.SpiralSpawnLine);
    f("DonutSpawnLine", r.DonutSpawnLine);
    f("TimeBombSpawnLine", r.TimeBombSpawnLine);
    f("MysterySpawnLine", r.MysterySpawnLine);
    f("ChameleonSpawnLine", r.ChameleonSpawnLine);
    f("KeySpawnLine", r.KeySpawnLine);
    f("defaultSpawnLineY", r.defaultSpawnLineY);
    f("foodSpawnLineY", r.foodSpawnLineY);
    f("SpiralSpawnLineY", r.SpiralSpawnLineY);
    f("DonutSpawnLineY", r.DonutSpawnLineY);
    f("TimeBombSpawnLineY", r.TimeBombSpawnLineY);
    f("MysterySpawnLineY", r.MysterySpawnLineY);
    f("ChameleonSpawnLineY", r.ChameleonSpawnLineY);
    f("KeySpawnLineY", r.KeySpawnLineY);
    f("appearColor", r.appearColor);
    f("scoreStar1", r.scoreStar1);
    f("scoreStar2", r.scoreStar2);
    f("scoreStar3", r.scoreStar3);
    f("limit_Move", r.limit_Move);
    f("missionType", r.missionType);
    f("isOrderNMission", r.isOrderNMission);
    f("isOrderSMission", r.isOrderSMission);
    f("isWaferMission", r.isWaferMission);
    f("isFoodMission", r.isFoodMission);
    f("isBearMission", r.isBearMission);
    f("isIceCreamMission", r.isIceCreamMission);
    f("isJamMission", r.isJamMission);
    f("missionInfo", r.missionInfo);
    f("food_MaxExist", r.food_MaxExist);
    f("food_Interval", r.food_Interval);
    f("food_SpawnCnt", r.food_SpawnCnt);
    f("Spiral_MinExist", r.Spiral_MinExist);
    f("Spiral_MaxExist", r.Spiral_MaxExist);
    f("Spiral_Interval", r.Spiral_Interval);
    f("Spiral_SpawnCnt", r.Spiral_SpawnCnt);
    f("Donut_MinExist", r.Donut_MinExist);
    f("Donut_MaxExist", r.Donut_MaxExist);
    f("Donut_Interval", r.Donut_Interval);
    f("Donut_SpawnCnt", r.Donut_SpawnCnt);
    f("TimeBomb_MinExist", r.TimeBomb_MinExist);
    f("TimeBomb_MaxExist", r.TimeBomb_MaxExist);
    f("TimeBomb_Interval", r.TimeBomb_Interval);
    f("TimeBomb_SpawnCnt", r.TimeBomb_SpawnCnt);
    f("TimeBomb_FirstCount", r.TimeBomb_FirstCount);
    f("Bear_MaxExist", r.Bear_MaxExist);
    f("Bear_Interval", r.Bear_Interval);
    f("Bear_SpawnCnt", r.Bear_SpawnCnt);
    f("IceCream_Interval", r.IceCream_Interval);
    f("IceCreamCreator_Interval", r.IceCreamCreator_Interval);
    f("Mystery_SettingType", r.Mystery_SettingType);
    f("Mystery_MinExist", r.Mystery_MinExist);
    f("Mystery_MaxExist", r.Mystery_MaxExist);
    f("Mystery_Interval", r.Mystery_Interval);
    f("Mystery_SpawnCnt", r.Mystery_SpawnCnt);
    f("Chameleon_MinExist", r.Chameleon_MinExist);
    f("Chameleon_MaxExist", r.Chameleon_MaxExist);
    f("Chameleon_Interval", r.Chameleon_Interval);
    f("Chameleon_SpawnCnt", r.Chameleon_SpawnCnt);
    f("Key_MinExist", r.Key_MinExist);
    f("Key_MaxExist", r.Key_MaxExist);
    f("Key_Interval", r.Key_Interval);
    f("Key_SpawnCnt", r.Key_SpawnCnt);
    f("S_Tree_SettingType", r.S_Tree_SettingType);
    f("JewelTreeItem", r.JewelTreeItem);
    f("JewelTreeItemColor", r.JewelTreeItemColor);
    f("difficultyType", r.difficultyType);
    f("serialKey", r.serialKey);
    f("hintItemType", r.hintItemType);
    f("hintColorType", r.hintColorType);
}

// Keys a stage without its own gravity leaves out: the board makes its directions, and the row sets do not count.
constexpr std::array<const char*, 9> kGravityKeys{"DropDirs",          "defaultSpawnLineY",   "foodSpawnLineY",
                                                  "SpiralSpawnLineY",  "DonutSpawnLineY",     "TimeBombSpawnLineY",
                                                  "MysterySpawnLineY", "ChameleonSpawnLineY", "KeySpawnLineY"};

// Holds for a type that has a field list. Read and Write use it to choose their object overloads,
// which is how records nest inside lists and other records.
template <class R>
concept Record = requires(R& r)
{
    VisitFields(r, [](std::string_view, auto&) {});
};

// Builds the path shown in errors: "panels[3]" and "listinfo" give "panels[3].listinfo". At the
// root the path is empty and the key stands alone, without a leading dot.
std::string Member(const std::string& path, std::string_view key)
{
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string Element(const std::string& path, std::size_t index) { return path + "[" + std::to_string(index) + "]"; }

// A name from a file, shortened for the log.
std::string Quoted(const std::string& text)
{
    // Counted in bytes: a text of 40 is shown whole, one of 41 as its first 40 followed by three
    // dots.
    constexpr std::size_t kMax = 40;
    return "\"" + (text.size() > kMax ? text.substr(0, kMax) + "..." : text) + "\"";
}

// ---------------------------------------------------------------------------------------------------------------
// 2. Reading. Each Read sets `out` from the JSON value or keeps the first error and answers false.

class Reader
{
public:
    // Moves the error out, so call it once, after a Read has answered false.
    [[nodiscard]] StageLoadError TakeError() { return std::move(m_error); }

    // Answers false so that a Read can return the call directly. It overwrites m_error; the first
    // error survives because the lists and records stop reading as soon as one entry fails.
    bool Fail(std::string field, std::string detail)
    {
        m_error = StageLoadError{StageLoadFailure::BadField, std::move(field), std::move(detail)};
        return false;
    }

    bool Read(const Json& j, const std::string& path, bool& out)
    {
        // The numbers 0 and 1 are not taken for a bool.
        if (!j.is_boolean()) return Fail(path, "expected true or false");
        out = j.get<bool>();
        return true;
    }

    bool Read(const Json& j, const std::string& path, std::int64_t& out)
    {
        // The parser keeps whole numbers without a minus sign as unsigned, so they arrive here.
        // Above the signed maximum the cast would give a negative number: 9223372036854775808 is
        // refused.
        if (j.is_number_unsigned())
        {
            const auto value = j.get<std::uint64_t>();
            if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return Fail(path, "number too large");
            out = static_cast<std::int64_t>(value);
            return true;
        }
        // Negative whole numbers get past this test. A number written as 3.0 counts as floating
        // point and is refused, even though its value is whole.
        if (!j.is_number_integer()) return Fail(path, "expected a whole number");
        out = j.get<std::int64_t>();
        return true;
    }

    bool Read(const Json& j, const std::string& path, int& out)
    {
        // Reading into 64 bits first makes the range testable before narrowing: 3000000000 fits
        // here and is then refused instead of wrapping.
        std::int64_t wide = 0;
        if (!Read(j, path, wide)) return false;
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
            return Fail(path, "number out of range");
        out = static_cast<int>(wide);
        return true;
    }

    bool Read(const Json& j, const std::string& path, std::optional<std::string>& out)
    {
        if (!j.is_string()) return Fail(path, "expected a text");
        out = j.get<std::string>();
        return true;
    }

    template <NamedEnum E> bool Read(const Json& j, const std::string& path, E& out)
    {
        if (!j.is_string()) return Fail(path, "expected a name");
        const auto& text = j.get_ref<const std::string&>();
        // E{} serves only to select the table of the enumeration; its value plays no part.
        const std::optional<E> value = EnumFromName(NameTableOf(E{}), text);
        if (!value) return Fail(path, "unknown name " + Quoted(text));
        out = *value;
        return true;
    }

    template <class T, std::size_t N> bool Read(const Json& j, const std::string& path, std::array<T, N>& out)
    {
        if (!j.is_array()) return Fail(path, "expected a list");
        // A fixed list must match exactly: a weight row of 21 or 23 numbers fails here, before the
        // weights themselves are checked.
        if (j.size() != N)
            return Fail(path, "expected " + std::to_string(N) + " entries, got " + std::to_string(j.size()));
        for (std::size_t i = 0; i < N; ++i)
        {
            // A record entry keeps its fields for keys that are absent, so the entry is reset
            // first; otherwise values it held before the read would show through.
            out[i] = T{};
            if (!Read(j[i], Element(path, i), out[i])) return false;
        }
        return true;
    }

    // The list of the file replaces the default one.
    template <class T> bool Read(const Json& j, const std::string& path, std::vector<T>& out)
    {
        if (!j.is_array()) return Fail(path, "expected a list");
        // Length is taken from the file and not limited here; for List_Prob, CheckWeights tests
        // the number of rows afterwards. Filling a separate list leaves out untouched when an
        // entry fails.
        std::vector<T> list(j.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!Read(j[i], Element(path, i), list[i])) return false;
        out = std::move(list);
        return true;
    }

    // Starts from the record as it is (its defaults) and sets the keys present; null counts as absent.
    template <Record R> bool Read(const Json& j, const std::string& path, R& out)
    {
        if (!j.is_object()) return Fail(path.empty() ? "(root)" : path, "expected an object");
        bool ok = true;
        // VisitFields has no way to stop early, so after a failure the remaining calls return at
        // once through ok, which also protects the first error. Fields read before it stay
        // changed; ReadRecord drops such a record.
        VisitFields(out,
                    [&](std::string_view key, auto& field)
                    {
                        if (!ok) return;
                        // Looks up the listed keys only, so a key in the file that no list
                        // mentions is ignored without a message.
                        const auto it = j.find(std::string(key));
                        if (it == j.end() || it->is_null()) return;
                        // The type of the field selects the overload, so lists and nested records
                        // recurse from here with a longer path.
                        ok = Read(*it, Member(path, key), field);
                    });
        return ok;
    }

private:
    StageLoadError m_error;
};

// ---------------------------------------------------------------------------------------------------------------
// 3. Writing.

class Writer
{
public:
    std::optional<std::string> unnamedField; // first field holding an enumeration value without a name

    // Plain values have no use for the path; they accept it so that lists and records can call
    // each overload in the same way.
    Json Write(bool value, const std::string&) { return value; }
    Json Write(int value, const std::string&) { return value; }
    Json Write(std::int64_t value, const std::string&) { return value; }
    Json Write(const std::optional<std::string>& value, const std::string&) { return value ? Json(*value) : Json(); }

    template <NamedEnum E> Json Write(E value, const std::string& path)
    {
        const std::string_view name = EnumToName(NameTableOf(value), value);
        if (name.empty())
        {
            // Keeps the first path only. The walk goes on with null in this place, and WriteRecord
            // discards the tree once it sees that the path is set.
            if (!unnamedField) unnamedField = path;
            return Json();
        }
        return std::string(name);
    }

    template <class T, std::size_t N> Json Write(const std::array<T, N>& values, const std::string& path)
    {
        // Starts as an explicit array, so an empty list is written as [] and not as null.
        Json list = Json::array();
        for (std::size_t i = 0; i < N; ++i)
            list.push_back(Write(values[i], Element(path, i)));
        return list;
    }

    template <class T> Json Write(const std::vector<T>& values, const std::string& path)
    {
        Json list = Json::array();
        for (std::size_t i = 0; i < values.size(); ++i)
            list.push_back(Write(values[i], Element(path, i)));
        return list;
    }

    template <Record R> Json Write(const R& record, const std::string& path)
    {
        // Ordered JSON keeps the order of insertion, so the keys come out as VisitFields lists
        // them.
        Json object = Json::object();
        VisitFields(record,
                    [&](std::string_view key, const auto& field)
                    {
                        // An empty text therefore reads back as none: the two are different values
                        // in memory but the same in the file.
                        if (IsLeftOut(field)) return;
                        object[std::string(key)] = Write(field, Member(path, key));
                    });
        return object;
    }

private:
    // None and empty texts are left out; every other value is written.
    static bool IsLeftOut(const std::optional<std::string>& text) { return !text || text->empty(); }
    // Takes the other field types. For an optional text both overloads match equally well, and the
    // one that is no template wins.
    template <class T> static bool IsLeftOut(const T&) { return false; }
};

// ---------------------------------------------------------------------------------------------------------------
// 4. Layout: one key per line, objects one per line, other per-cell lists in rows of 9 and other lists of lists
// one entry per line, so a changed stage reads well in a diff.

std::string Dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Chooses how many entries share a line. With 81 cells, a list of 81 numbers becomes nine rows of
// nine, a list of 81 objects takes 81 lines, and a list of five numbers stays on one line.
std::string LayoutValue(const Json& value)
{
    if (!value.is_array() || value.empty()) return Dump(value);
    std::size_t perLine = value.size();
    // Looking at the first entry is enough, as a list comes from a single array or vector. Objects
    // are tested before the cell count; the other way round, 81 objects would be packed nine to a
    // line.
    if (value.front().is_object())
        perLine = 1;
    else if (value.size() == static_cast<std::size_t>(kCellCount))
        perLine = MatchDefine::MaxX;
    else if (value.front().is_array())
        perLine = 1;
    // Everything fits on one line, which also covers a list holding a single object.
    if (perLine == value.size()) return Dump(value);

    std::string text = "[";
    for (std::size_t i = 0; i < value.size(); ++i)
    {
        // With nine per line, entry 0 opens the first line, entry 9 ends the previous one with a
        // comma and starts the next, and entry 10 follows after a comma and a space.
        text += (i % perLine == 0) ? (i == 0 ? "\n        " : ",\n        ") : ", ";
        text += Dump(value[i]);
    }
    return text + "\n    ]";
}

std::string Layout(const Json& root)
{
    std::string text = "{";
    bool first = true;
    for (const auto& [key, value] : root.items())
    {
        text += first ? "\n    " : ",\n    ";
        first = false;
        // Dumping the key as a JSON value adds its quotes and escapes.
        text += Dump(Json(key)) + ": " + LayoutValue(value);
    }
    // Without keys the result is {} on one line; otherwise the closing brace gets its own line.
    // Both end in a line break.
    return text + (first ? "}\n" : "\n}\n");
}

// ---------------------------------------------------------------------------------------------------------------
// 5. Entry points.

template <class R> std::optional<std::string> WriteRecord(const R& record, std::string_view what)
{
    try
    {
        Writer writer;
        Json root = writer.Write(record, "");
        // Only a stage has isUseGravity. For the weight tables this block must be discarded at
        // compile time, or it would not compile.
        if constexpr (std::is_same_v<R, Stage>)
        {
            // The keys are removed after the walk, so a value without a name under one of them
            // still makes the write fail.
            if (!record.isUseGravity)
                for (const char* key : kGravityKeys)
                    root.erase(key);
        }
        if (writer.unnamedField)
        {
            eng::LogError(kTag, "cannot write " + std::string(what) + ": " + *writer.unnamedField +
                                    " holds a value without a name");
            return std::nullopt;
        }
        return Layout(root);
    }
    catch (const nlohmann::json::exception& e)
    {
        eng::LogError(kTag, "cannot write " + std::string(what) + ": " + e.what());
        return std::nullopt;
    }
}

eng::Result<Json, StageLoadError> Parse(std::string_view text)
{
    Json root;
    std::string error;
    if (!eng::ParseJson(text, root, error))
        return eng::Result<Json, StageLoadError>::Fail({StageLoadFailure::BadJson, "", std::move(error)});
    // Texts such as [] or 5 are valid JSON but hold no keys, so they are refused as BadJson with
    // an empty field.
    if (!root.is_object())
        return eng::Result<Json, StageLoadError>::Fail({StageLoadFailure::BadJson, "", "expected an object"});
    return root;
}

// Reads R and then runs check(record) -> std::optional<StageLoadError> on it.
template <class R, class Check> eng::Result<R, StageLoadError> ReadRecord(std::string_view text, Check&& check)
{
    using Out = eng::Result<R, StageLoadError>;
    // Turns exceptions of the JSON library into a BadJson failure, so callers handle a single kind
    // of error. Other exceptions, such as a failed allocation, pass through.
    try
    {
        auto root = Parse(text);
        if (!root) return Out::Fail(root.Error());
        // Begins with the defaults of R, which remain wherever the text has no key or null.
        R record;
        Reader reader;
        if (!reader.Read(root.Value(), "", record)) return Out::Fail(reader.TakeError());
        // Runs after the whole record has been read, so a check may compare fields with one
        // another.
        if (std::optional<StageLoadError> error = check(record)) return Out::Fail(std::move(*error));
        return record;
    }
    catch (const nlohmann::json::exception& e)
    {
        return Out::Fail({StageLoadFailure::BadJson, "", e.what()});
    }
}

// One row per setting type, no negative or huge weights: the weighted draw needs a positive, exact total.
template <class R> std::optional<StageLoadError> CheckWeights(const R& record)
{
    // The reader accepts a list of any length, so the number of rows is tested before they are
    // walked.
    if (record.List_Prob.size() != R::kRows)
        return StageLoadError{StageLoadFailure::BadField, "List_Prob",
                              "expected " + std::to_string(R::kRows) + " rows, got " +
                                  std::to_string(record.List_Prob.size())};
    for (std::size_t row = 0; row < record.List_Prob.size(); ++row)
        for (std::size_t column = 0; column < R::kColumns; ++column)
        {
            const int weight = record.List_Prob[row][column];
            // Both bounds are allowed: 0 and 1000000 pass, while -1 and 1000001 fail with a field
            // such as List_Prob[2][5]. A full row at the upper bound sums to 22000000, well within
            // an int.
            if (weight < 0 || weight > kMaxWeight)
                return StageLoadError{StageLoadFailure::BadField, Element(Element("List_Prob", row), column),
                                      "weight " + std::to_string(weight) + " outside 0.." + std::to_string(kMaxWeight)};
        }
    return std::nullopt;
}

} // namespace

// The second argument serves the log messages only and does not appear in the written text.
std::optional<std::string> RecordJson::Write(const Stage& record) { return WriteRecord(record, "stage"); }
std::optional<std::string> RecordJson::Write(const MysteryData& record) { return WriteRecord(record, "MysteryData"); }
std::optional<std::string> RecordJson::Write(const S_TreeData& record) { return WriteRecord(record, "S_TreeData"); }

eng::Result<Stage, StageLoadError> RecordJson::ReadStage(std::string_view text)
{
    // StageCheck::Validate has the last word: its error, if there is one, becomes the result in
    // place of the stage.
    return ReadRecord<Stage>(text, [](const Stage& stage) { return StageCheck::Validate(stage); });
}

eng::Result<MysteryData, StageLoadError> RecordJson::ReadMysteryData(std::string_view text)
{
    // The sums are still empty in the result, so InitTotal must be called before total or
    // totalonlyItem is used.
    return ReadRecord<MysteryData>(text, [](const MysteryData& data) { return CheckWeights(data); });
}

eng::Result<S_TreeData, StageLoadError> RecordJson::ReadSTreeData(std::string_view text)
{
    // Applies the same weight bounds as for MysteryData, but with the row and column counts of
    // S_TreeData.
    return ReadRecord<S_TreeData>(text, [](const S_TreeData& data) { return CheckWeights(data); });
}

} // namespace m3
