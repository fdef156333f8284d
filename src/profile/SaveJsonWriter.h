// A compact JSON writer for the save record: ASCII-only output, fixed number and string forms.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/RecordFields.h"
#include "data/TableRecords.h"
#include "platform/DateTime.h"

namespace corvane {

// Appends to a caller-owned string, so one buffer can be reused for every save.
// No spaces or line breaks; the caller gives members in order and the writer places the separators.
class SaveJsonWriter {
public:
    explicit SaveJsonWriter(std::string& out) : out_(out) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view name);  // `name` must be plain ASCII (member names are)

    void Null();
    void Bool(bool v);
    void Int(int v);
    void Float(float v);    // 1 -> 1, 0.5 -> 0.5
    void Double(double v);  // 5 -> 5.0, 0.5 -> 0.5
    void String(std::string_view utf8);
    void String(const OptString& s);  // absent -> null
    void DateTime(const platform::DateTime& t);  // "MM/dd/yyyy HH:mm:ss"

    // The typed forms used for record members.
    void Value(int v) { Int(v); }
    void Value(float v) { Float(v); }
    void Value(double v) { Double(v); }
    void Value(bool v) { Bool(v); }
    void Value(const OptString& s) { String(s); }
    void Value(const platform::DateTime& t) { DateTime(t); }
    void Value(const std::vector<int>& list) {
        BeginArray();
        for (int v : list) Int(v);
        EndArray();
    }
    template <FieldRecord R>
    void Value(const std::optional<R>& r) {
        if (r) Value(*r);
        else Null();
    }
    // A record in full: every member in declaration order.
    template <FieldRecord R>
    void Value(const R& r) {
        BeginObject();
        ForEachField<R>([&](const auto& field) {
            Key(field.name);
            Value(r.*(field.member));
        });
        EndObject();
    }

    // The text forms, for callers that build text without a writer.
    // `"..."` with ", \ and control characters escaped and every non-ASCII character as \uXXXX (UTF-16 units,
    // upper-case hex). Malformed UTF-8 is written as U+FFFD.
    static void AppendString(std::string& out, std::string_view utf8);
    // Shortest text that reads back to the same value, laid out as fixed digits unless the value is very large
    // or below 0.0001 (then d.dddE+XX). Non-finite values are written as the strings "NaN", "Infinity", "-Infinity".
    static void AppendFloat(std::string& out, float v);
    // As AppendFloat, and ".0" is added when the text has neither '.' nor 'E'.
    static void AppendDouble(std::string& out, double v);

private:
    void Separate() {
        if (needComma_) out_ += ',';
    }

    std::string& out_;
    bool needComma_ = false;
};

}  // namespace corvane
