/*
 * Answers the record reader's queries on a simdjson element, choosing by its element type. Names
 * and number texts follow nlohmann's, so error messages read the same for both document kinds.
 */
#include "data/SimdValue.h"

#include <nlohmann/json.hpp>

namespace corvane {

double SimdValue::number() const {
    switch (type()) {
        case Type::INT64: return double(int64());
        case Type::UINT64: return double(uint64());
        default: return Take<double>(e_.get_double());
    }
}

const char* SimdValue::type_name() const {
    switch (type()) {
        case Type::NULL_VALUE: return "null";
        case Type::OBJECT: return "object";
        case Type::ARRAY: return "array";
        case Type::STRING: return "string";
        case Type::BOOL: return "boolean";
        default: return "number";
    }
}

std::string SimdValue::dump() const {
    switch (type()) {
        case Type::INT64: return std::to_string(int64());
        case Type::UINT64: return std::to_string(uint64());
        // Goes through nlohmann so that a double is spelled as that library would spell it.
        case Type::DOUBLE: return nlohmann::json(number()).dump();
        default: return type_name();
    }
}

std::optional<SimdValue> SimdValue::find(std::string_view name) const {
    std::optional<SimdValue> found;
    simdjson::dom::object object;
    if (e_.get_object().get(object) != simdjson::SUCCESS) return found;
    // No early exit: later duplicates overwrite earlier ones, so {"a":1,"a":2} yields 2.
    for (simdjson::dom::key_value_pair member : object)
        if (member.key == name) found = SimdValue(member.value);
    return found;
}

}  // namespace corvane
