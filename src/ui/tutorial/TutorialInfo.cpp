/*
 * Turns the tutorial content's JSON text into a TutorialBook. The parsed document goes down
 * through small readers that share one shape (value in, result out, error text), so ReadList can
 * run any of them on its elements. Object readers only name their keys; ReadObject supplies the
 * type check and the final verdict. An error travels back up the same way and gains a list name
 * and index at each list, as in "List_TutoInfo[3]: List_Seed[0]: must be a colour name". The
 * caller gets either the whole book or just that message.
 */
#include "ui/tutorial/TutorialInfo.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/JsonParse.h"
#include "engine/scene/PropertyReader.h"

namespace m3
{
namespace
{

using Json = nlohmann::json;

// Reads a list under key with one reader per element; the first error names the list, the element and the key.
template <class T, class F> bool ReadList(eng::PropertyReader& r, const char* key, std::vector<T>& out, F readOne)
{
    const Json* list = r.Take(key);
    // With nothing under the key the list stays as it was, which is no error in itself; the result
    // then only tells whether an earlier read failed.
    if (!list) return r.Ok();
    if (!list->is_array()) return r.Fail(std::string("\"") + key + "\" must be a list");
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        // A fresh value for each element, so nothing carries over from the one before.
        T value{};
        std::string error;
        if (!readOne((*list)[i], value, error))
            return r.Fail(std::string(key) + "[" + std::to_string(i) + "]: " + error);
        // Elements keep their file order, which later decides the order of a stage's pages. After
        // a failure those already read stay in out, but ReadTutorialBook then drops the whole
        // book.
        out.push_back(std::move(value));
    }
    return true;
}

// Runs body on a reader over j. The bodies ignore what the single reads return: the reader keeps
// the failure, and Finish brings it out once at the end.
bool ReadObject(const Json& j, std::string& error, const auto& body)
{
    if (!j.is_object())
    {
        error = "must be an object";
        return false;
    }
    eng::PropertyReader r(j);
    body(r);
    if (!r.Finish())
    {
        error = r.Error();
        return false;
    }
    return true;
}

bool ReadBoardInfo(const Json& j, BoardInfo& b, std::string& error)
{
    return ReadObject(j, error,
                      [&](eng::PropertyReader& r)
                      {
                          r.Read("touch", b.touch);
                          r.Read("coordinate", b.coordinate);
                          r.Read("addPos", b.addPos);
                          r.Read("addSize", b.addSize);
                          r.Read("focus", b.focus);
                      });
}

bool ReadTargetInfo(const Json& j, TargetInfo& t, std::string& error)
{
    return ReadObject(j, error,
                      [&](eng::PropertyReader& r)
                      {
                          r.Read("touch", t.touch);
                          r.Read("arrow", t.arrow);
                          r.ReadName("type", kUITypeNames, t.type);
                          r.Read("index", t.index);
                          r.Read("bound", t.bound);
                          r.Read("pos", t.pos);
                      });
}

bool ReadPaint(const Json& j, PaintInfo& p, std::string& error)
{
    return ReadObject(j, error,
                      [&](eng::PropertyReader& r)
                      {
                          r.Read("coordinate", p.coordinate);
                          r.ReadName("color", kColorTypeNames, p.color);
                      });
}

bool ReadSeed(const Json& j, ColorType& c, std::string& error)
{
    // The type is tested first because get<std::string>() throws on another JSON type. A number
    // and an unknown name thus end in the same message.
    const std::optional<ColorType> color = j.is_string() ? ColorTypeFromName(j.get<std::string>()) : std::nullopt;
    if (!color)
    {
        error = "must be a colour name";
        return false;
    }
    c = *color;
    return true;
}

bool ReadPage(const Json& j, TutorialInfo& p, std::string& error)
{
    return ReadObject(j, error,
                      [&](eng::PropertyReader& r)
                      {
                          r.Read("m_Stage", p.m_Stage);
                          r.Read("m_Page", p.m_Page);
                          ReadList(r, "List_MaskBoard", p.List_MaskBoard, ReadBoardInfo);
                          ReadList(r, "List_MaskTarget", p.List_MaskTarget, ReadTargetInfo);
                          r.ReadName("CharacterPosition", kCharacterPositionNames, p.CharacterPosition);
                          r.Read("m_TalkBox_Hight", p.m_TalkBox_Hight);
                          r.Read("m_ArrowBottom", p.m_ArrowBottom);
                          r.Read("m_DisableSkipBtn", p.m_DisableSkipBtn);
                          r.Read("m_MaskAll", p.m_MaskAll);
                          r.Read("m_TextTableIndex", p.m_TextTableIndex);
                          ReadList(r, "List_Seed", p.List_Seed, ReadSeed);
                          ReadList(r, "List_Paint", p.List_Paint, ReadPaint);
                      });
}

bool ReadTarget(const Json& j, TutorialTarget& t, std::string& error)
{
    return ReadObject(j, error,
                      [&](eng::PropertyReader& r)
                      {
                          r.Read("Stage", t.Stage);
                          r.Read("Page", t.Page);
                          r.Read("Index", t.Index);
                          r.Read("Obj", t.Obj);
                      });
}

bool ReadInt(const Json& j, int& v, std::string& error)
{
    // Tests the JSON type, not the value: 3 passes, while 3.0 is a floating-point number and is
    // refused.
    if (!j.is_number_integer())
    {
        error = "must be a whole number";
        return false;
    }
    v = j.get<int>();
    return true;
}

} // namespace

// Counts board cells only; a touch flag on a display target in List_MaskTarget does not enter.
int TutorialInfo::TouchCount() const
{
    return static_cast<int>(
        std::count_if(List_MaskBoard.begin(), List_MaskBoard.end(), [](const BoardInfo& b) { return b.touch; }));
}

eng::Result<TutorialBook, std::string> ReadTutorialBook(std::string_view text)
{
    Json doc;
    std::string error;
    if (!eng::ParseJson(text, doc, error)) return eng::Result<TutorialBook, std::string>::Fail(error);
    TutorialBook book;
    if (!ReadObject(doc, error,
                    [&](eng::PropertyReader& r)
                    {
                        // The three lists are independent of each other: one that is absent stays
                        // empty in the book.
                        ReadList(r, "List_TutoInfo", book.List_TutoInfo, ReadPage);
                        ReadList(r, "TutorialItemUnlockStage", book.TutorialItemUnlockStage, ReadInt);
                        ReadList(r, "List_Tutorial_Target", book.List_Tutorial_Target, ReadTarget);
                    }))
        return eng::Result<TutorialBook, std::string>::Fail(error);
    return book;
}

} // namespace m3
