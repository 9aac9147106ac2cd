// JSON for plain records without reflection. A record lists its members once, in declaration
// order, through a static VisitFields; writing follows that order, reading matches by name
// (missing members keep their defaults, unknown ones are ignored, null leaves the default).
//   struct ImageData {
//       std::string image;
//       template <class Self, class Visit> static void VisitFields(Self& self, Visit&& field) {
//           field("image", self.image);
//       }
//   };
//   std::string text = JsonUtility::ToJson(record);
//   auto back = JsonUtility::FromJson<ImageData>(text);   // throws JsonException
// Members may be text, bool, integers, floating point or nested records.
#pragma once

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

class JsonException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T>
concept JsonRecord = requires(T& record) {
    T::VisitFields(record, [](const char*, auto&) {});
};

// Builds compact JSON text; one object open at a time per nesting level.
class JsonWriter {
public:
    JsonWriter();
    ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void Write(const char* name, const std::string& value);
    void Write(const char* name, bool value);
    void Write(const char* name, long long value);
    void Write(const char* name, double value);
    void BeginObject(const char* name);
    void EndObject();
    std::string Text() const;

    template <class T>
    void operator()(const char* name, const T& value) {
        if constexpr (JsonRecord<T>) {
            BeginObject(name);
            T::VisitFields(value, *this);
            EndObject();
        } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
            Write(name, value);
        } else if constexpr (std::is_integral_v<T>) {
            Write(name, static_cast<long long>(value));
        } else {
            static_assert(std::is_floating_point_v<T>, "JSON members are text, bool, numbers or records");
            Write(name, static_cast<double>(value));
        }
    }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Reads members of the current object by name; Enter/Leave step into a nested object.
class JsonReader {
public:
    // Throws JsonException when not a JSON object or nested deeper than JsonParse::kMaxDepth.
    explicit JsonReader(std::string_view text);
    ~JsonReader();
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;

    // Each leaves `value` as it is when the member is missing or null; throws on the wrong type
    // and on a number the type cannot hold.
    void Read(const char* name, std::string& value);
    void Read(const char* name, bool& value);
    void Read(const char* name, long long& value);
    void Read(const char* name, double& value);
    // False (and nothing entered) when the member is missing or null.
    bool Enter(const char* name);
    void Leave();

    template <class T>
    void operator()(const char* name, T& value) {
        if constexpr (JsonRecord<T>) {
            if (!Enter(name)) return;
            T::VisitFields(value, *this);
            Leave();
        } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
            Read(name, value);
        } else if constexpr (std::is_integral_v<T>) {
            long long wide = value;
            Read(name, wide);
            if (!std::in_range<T>(wide)) OutOfRange(name);
            value = static_cast<T>(wide);
        } else {
            double wide = value;
            Read(name, wide);
            if (!(std::fabs(wide) <= static_cast<double>(std::numeric_limits<T>::max()))) OutOfRange(name);
            value = static_cast<T>(wide);
        }
    }

private:
    [[noreturn]] static void OutOfRange(const char* name);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class JsonUtility {
public:
    template <JsonRecord T>
    static std::string ToJson(const T& record) {
        JsonWriter writer;
        T::VisitFields(record, writer);
        return writer.Text();
    }
    template <JsonRecord T>
    static T FromJson(std::string_view text) {
        T record{};
        FromJsonOverwrite(text, record);
        return record;
    }
    // Reads into an existing record: members the text lacks keep their current values.
    template <JsonRecord T>
    static void FromJsonOverwrite(std::string_view text, T& record) {
        JsonReader reader(text);
        T::VisitFields(record, reader);
    }
};

}  // namespace engine
