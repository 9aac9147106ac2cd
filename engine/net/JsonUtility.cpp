/*
 * Turns records into JSON text and back, using nlohmann::json values that stay out of the header.
 * Writer and reader both keep a stack of pointers into one document, and its top is the object
 * that member names apply to. The templates in the header call in here once per member, and step
 * in and out around a nested record. Failures found here surface as JsonException.
 */
#include "engine/net/JsonUtility.h"

#include <nlohmann/json.hpp>

#include "engine/net/JsonParse.h"

#include <vector>

namespace engine {

using OrderedJson = nlohmann::ordered_json;

struct JsonWriter::Impl {
    OrderedJson root = OrderedJson::object();
    // The pointers stay valid because only the innermost object is written to: a parent gains no
    // members, and so moves none, while its child is open.
    std::vector<OrderedJson*> open{&root};
    OrderedJson& Current() { return *open.back(); }
};

JsonWriter::JsonWriter() : impl_(std::make_unique<Impl>()) {}
JsonWriter::~JsonWriter() = default;

void JsonWriter::Write(const char* name, const std::string& value) { impl_->Current()[name] = value; }
void JsonWriter::Write(const char* name, bool value) { impl_->Current()[name] = value; }
void JsonWriter::Write(const char* name, long long value) { impl_->Current()[name] = value; }
void JsonWriter::Write(const char* name, double value) { impl_->Current()[name] = value; }

void JsonWriter::BeginObject(const char* name) {
    auto& child = impl_->Current()[name];
    child = OrderedJson::object();
    impl_->open.push_back(&child);
}

void JsonWriter::EndObject() {
    // The root is never popped, so Current() has an object even after an unmatched EndObject.
    if (impl_->open.size() > 1) impl_->open.pop_back();
}

std::string JsonWriter::Text() const {
    // Text that is not valid UTF-8 is written with replacement characters rather than failing.
    return impl_->root.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

struct JsonReader::Impl {
    nlohmann::json root;
    std::vector<const nlohmann::json*> open;

    // The member, or null when it is missing or null.
    const nlohmann::json* Member(const char* name) const {
        // The top is an object in every case: the constructor checks the root and Enter checks
        // each nested member before pushing it.
        const auto& object = *open.back();
        auto it = object.find(name);
        if (it == object.end() || it->is_null()) return nullptr;
        return &*it;
    }
};

JsonReader::JsonReader(std::string_view text) : impl_(std::make_unique<Impl>()) {
    impl_->root = JsonParse::ParseOrThrow(text);
    if (!impl_->root.is_object()) throw JsonException("JSON text is not an object");
    impl_->open.push_back(&impl_->root);
}

JsonReader::~JsonReader() = default;

namespace {
[[noreturn]] void WrongType(const char* name, const char* expected) {
    throw JsonException(std::string("JSON member \"") + name + "\" is not " + expected);
}
}  // namespace

void JsonReader::Read(const char* name, std::string& value) {
    if (const auto* member = impl_->Member(name)) {
        if (!member->is_string()) WrongType(name, "text");
        value = member->get<std::string>();
    }
}

void JsonReader::Read(const char* name, bool& value) {
    if (const auto* member = impl_->Member(name)) {
        if (!member->is_boolean()) WrongType(name, "a bool");
        value = member->get<bool>();
    }
}

void JsonReader::Read(const char* name, long long& value) {
    if (const auto* member = impl_->Member(name)) value = JsonParse::Number<long long>(*member, name);
}

void JsonReader::Read(const char* name, double& value) {
    if (const auto* member = impl_->Member(name)) value = JsonParse::Number<double>(*member, name);
}

// Reached from the header's narrowing step: 300 read for an unsigned char fits the long long but
// not the member, so this throws before the member is assigned.
void JsonReader::OutOfRange(const char* name) {
    throw JsonException(std::string("JSON member \"") + name + "\" is out of range");
}

bool JsonReader::Enter(const char* name) {
    const auto* member = impl_->Member(name);
    if (!member) return false;
    if (!member->is_object()) WrongType(name, "an object");
    // Pushed only after the type check, so a throw or a false return leaves the stack as it was
    // and needs no Leave.
    impl_->open.push_back(member);
    return true;
}

void JsonReader::Leave() {
    if (impl_->open.size() > 1) impl_->open.pop_back();
}

}  // namespace engine
