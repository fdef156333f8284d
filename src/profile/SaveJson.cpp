#include "profile/SaveJson.h"

#include <nlohmann/json.hpp>

#include "data/RecordReader.h"
#if CORVANE_HAVE_SIMDJSON
#include "data/SimdValue.h"
#endif
#include "platform/Log.h"
#include "profile/SaveJsonWriter.h"

namespace corvane {

SaveJsonError::SaveJsonError(std::string member, std::string problem)
    : std::runtime_error(member.empty() ? "save text: " + problem : "save member \"" + member + "\": " + problem),
      member_(std::move(member)),
      problem_(std::move(problem)) {}

namespace {

// Properties first, then fields, each in declaration order.
void WriteEquipMent(SaveJsonWriter& w, const EquipMent& e) {
    w.BeginObject();
    w.Key("GetWeaponLv");
    w.Value(e.GetWeaponLv());
    w.Key("GetAttribute");
    w.Value(e.GetAttribute());
    w.Key("GetWeaponQuality");
    w.Value(e.GetWeaponQuality());
    w.Key("GetEnhance");
    w.Int(e.GetEnhance());
    w.Key("Attr");
    w.Value(e.Attr());
    w.Key("GetEquipId");
    w.String(e.GetEquipId());
    w.Key("EquipId");
    w.String(e.EquipId);
    w.Key("_weaponTable");
    w.Value(e._weaponTable);
    w.Key("_attribute");
    w.Value(e._attribute);
    w.Key("_icon");
    w.Value(e._icon);
    w.Key("_weaponQuality");
    w.Value(e._weaponQuality);
    w.Key("isEquip");
    w.Bool(e.isEquip);
    w.Key("_weaponLv");
    w.Value(e._weaponLv);
    w.Key("Socer");
    w.Double(e.Socer);
    w.Key("qualityInt");
    w.Int(e.qualityInt);
    w.EndObject();
}

void WriteMember(SaveJsonWriter& w, const std::vector<EquipMentPtr>& items) {
    w.BeginArray();
    for (const auto& item : items) {
        if (item) WriteEquipMent(w, *item);
        else w.Null();
    }
    w.EndArray();
}

void WriteMember(SaveJsonWriter& w, const std::vector<std::optional<BoxItemData_GK>>& slots) {
    w.BeginArray();
    for (const auto& slot : slots) w.Value(slot);
    w.EndArray();
}

template <class T>
void WriteMember(SaveJsonWriter& w, const T& value) {
    w.Value(value);
}

}  // namespace

void SaveJson::Write(const SaveData& d, std::string& out) {
    out.clear();
    SaveJsonWriter w(out);
    w.BeginObject();
    ForEachField<SaveData>([&](const auto& field) {
        w.Key(field.name);
        WriteMember(w, d.*(field.member));
    });
    w.EndObject();
}

std::string SaveJson::Write(const SaveData& data) {
    std::string out;
    Write(data, out);
    return out;
}

namespace {

// J: nlohmann::json or SimdValue (see SaveJson::Read).
template <class J>
class SaveReader {
public:
    SaveReader() : reader_(RecordReadOptions{.nonFiniteNumbersAsStrings = true}) {}

    template <class T>
    void Member(const J& obj, std::string_view name, T& out, const MemberPath& at) const {
        if (auto m = FindMember(obj, name)) reader_.Read(*m, out, at.Member(name));
    }

    template <class F>
    void Elements(const J& obj, std::string_view name, const MemberPath& at, F&& readOne) const {
        auto m = FindMember(obj, name);
        if (!m || m->is_null()) return;  // null list: nothing to add
        MemberPath listAt = at.Member(name);
        if (!m->is_array()) RecordReader::Fail(listAt, RecordReader::Expected("array", *m));
        ForEachElement(*m, [&](const J& e, std::size_t i) { readOne(e, listAt.Element(i)); });
    }

    void Items(const J& obj, std::string_view name, std::vector<EquipMentPtr>& out, const MemberPath& at) const {
        Elements(obj, name, at, [&](const J& j, const MemberPath& itemAt) {
            // Game code walks these lists without null checks, so a null item never reaches them. Older
            // builds could write one: it is skipped, and the rest of the save is kept.
            if (j.is_null()) {
                platform::Debug::LogWarning("save member \"" + itemAt.ToString() + "\": a null item was skipped");
                return;
            }
            if (!j.is_object()) RecordReader::Fail(itemAt, RecordReader::Expected("object", j));
            auto item = std::make_shared<EquipMent>();
            ReadEquipMent(j, *item, itemAt);
            out.push_back(std::move(item));
        });
    }

    void ReadMember(const J& obj, std::string_view name, std::vector<EquipMentPtr>& out, const MemberPath& at) const {
        Items(obj, name, out, at);
    }
    void ReadMember(const J& obj, std::string_view name, std::vector<std::optional<BoxItemData_GK>>& out,
                    const MemberPath& at) const {
        Elements(obj, name, at, [&](const J& slot, const MemberPath& slotAt) {
            std::optional<BoxItemData_GK> value;
            reader_.Read(slot, value, slotAt);
            out.push_back(std::move(value));
        });
    }
    template <class T>
    void ReadMember(const J& obj, std::string_view name, T& out, const MemberPath& at) const {
        Member(obj, name, out, at);
    }

    // The fields, plus "GetEnhance" and "Attr" into the enhancement level and entry list; the other property
    // members repeat fields and are not read.
    void ReadEquipMent(const J& j, EquipMent& e, const MemberPath& at) const;

    void Record(const J& j, SaveData& d) const {
        const MemberPath root;
        if (!j.is_object()) RecordReader::Fail(root, RecordReader::Expected("object", j));
        ForEachField<SaveData>([&](const auto& field) { ReadMember(j, field.name, d.*(field.member), root); });
    }

private:
    RecordReader reader_;
};

#if CORVANE_HAVE_SIMDJSON
// simdjson reads "-0" as the integer 0 and so loses a float's negative zero, which the writer writes as a
// bare -0. A text that may hold one (a "-0" not followed by a digit, '.' or an exponent) takes the other
// path; a false alarm only costs speed.
bool MayHoldBareNegativeZero(std::string_view text) {
    for (std::size_t at = text.find("-0"); at != std::string_view::npos; at = text.find("-0", at + 1)) {
        const std::size_t next = at + 2;
        if (next >= text.size()) return true;
        const char c = text[next];
        if (!(c >= '0' && c <= '9') && c != '.' && c != 'e' && c != 'E') return true;
    }
    return false;
}
#endif

}  // namespace

// Outside the anonymous namespace only so that SaveJson's friendship reaches EquipMent's private members.
struct SaveJsonEquipAccess {
    static int& Enhance(EquipMent& e) { return e.enhance; }
    static std::vector<int>& Attr(EquipMent& e) { return e.attr; }
};

template <class J>
void SaveReader<J>::ReadEquipMent(const J& j, EquipMent& e, const MemberPath& at) const {
    Member(j, "EquipId", e.EquipId, at);
    Member(j, "_weaponTable", e._weaponTable, at);
    Member(j, "_attribute", e._attribute, at);
    Member(j, "_icon", e._icon, at);
    Member(j, "_weaponQuality", e._weaponQuality, at);
    Member(j, "isEquip", e.isEquip, at);
    Member(j, "_weaponLv", e._weaponLv, at);
    Member(j, "Socer", e.Socer, at);
    Member(j, "qualityInt", e.qualityInt, at);
    Member(j, "GetEnhance", SaveJsonEquipAccess::Enhance(e), at);
    Member(j, "Attr", SaveJsonEquipAccess::Attr(e), at);
}

// A save is read at every start: simdjson takes a text it accepts; a text it refuses (or one it would
// misread) goes through nlohmann, which reads the rare texts simdjson refuses (integers beyond 64 bits)
// and names what is wrong with the bad ones. Both feed the same reader, so both read alike (a build
// without simdjson reads every save through nlohmann).
SaveData SaveJson::Read(std::string_view text) {
    SaveData d;
    try {
        RecordReader::RefuseNul(text);
#if CORVANE_HAVE_SIMDJSON
        if (!MayHoldBareNegativeZero(text)) {
            simdjson::dom::parser parser;
            const simdjson::padded_string padded(text);
            simdjson::dom::element root;
            if (parser.parse(padded).get(root) == simdjson::SUCCESS) {
                SaveReader<SimdValue>().Record(SimdValue(root), d);
                return d;
            }
        }
#endif
        const nlohmann::json j = RecordReader::ParseDocument(text);
        SaveReader<nlohmann::json>().Record(j, d);
    } catch (const RecordReadError& e) {
        throw SaveJsonError(e.member(), e.problem());
    }
    return d;
}

std::optional<SaveData> SaveJson::TryRead(std::string_view text, std::string* error) {
    try {
        return Read(text);
    } catch (const SaveJsonError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace corvane
