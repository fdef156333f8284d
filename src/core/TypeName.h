// Readable names of C++ types, for object names and messages ("corvane::StationManager").
#pragma once
#include <string>
#include <typeinfo>

namespace corvane {

std::string TypeName(const std::type_info& t);

template <class T>
std::string TypeName() {
    return TypeName(typeid(T));
}

}  // namespace corvane
