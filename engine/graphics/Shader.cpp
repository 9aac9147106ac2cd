/*
 * Finds shaders by name, reads the sources of their passes from disk and compiles programs on
 * demand. Find shares one Shader per name through a process-wide cache. Each Shader keeps its
 * sources and, per pass, a map from keyword set to compiled program; Program fills that map and
 * compiles an entry again once its program is no longer current, which is why the sources stay in
 * memory.
 */
#include "engine/graphics/Shader.h"

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/graphics/gl/GLDevice.h"
#include "engine/graphics/gl/GLProgram.h"
#include "engine/storage/AssetDirectory.h"

namespace engine {

namespace {

std::map<std::string, Ref<Shader>>& cache() {
    static std::map<std::string, Ref<Shader>> c;
    return c;
}

bool ReadText(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// The pass files of NAME in `dir`; stops at the first missing fragment file.
std::vector<Shader::PassSource> LoadPasses(const std::filesystem::path& dir, const std::string& name) {
    std::vector<Shader::PassSource> passes;
    Shader::PassSource quad;
    for (int pass = 0;; ++pass) {
        // For a shader named Blur this gives Blur, then Blur.pass1, Blur.pass2 and so on. The
        // numbering must have no gap: without Blur.pass1.frag, Blur.pass2.frag is not looked for.
        const std::string stem = pass == 0 ? name : name + ".pass" + std::to_string(pass);
        Shader::PassSource p;
        p.fragmentName = stem + ".frag";
        if (!ReadText(dir / p.fragmentName, p.fragment)) break;
        p.vertexName = stem + ".vert";
        if (!ReadText(dir / p.vertexName, p.vertex)) {
            // The vertex source falls back from the pass's own file to that of pass 0, then to the
            // shared quad. vertexName is set before each try, so it ends as the file really read,
            // the one compile messages should name.
            p.vertexName = name + ".vert";
            if (!ReadText(dir / p.vertexName, p.vertex)) {
                p.vertexName = "Quad.vert";
                if (!ReadText(dir / p.vertexName, p.vertex)) break;
            }
        }
        passes.push_back(std::move(p));
    }
    return passes;
}

}  // namespace

// programs_ takes its size from the member passes_, since the parameter has been moved from by
// then. This relies on passes_ being declared before programs_.
Shader::Shader(std::string shaderName, std::vector<PassSource> passes)
    : Object(std::move(shaderName)), passes_(std::move(passes)), programs_(passes_.size()) {}

// Defaulted here, where GLProgram is a complete type; the header only forward-declares it, and
// deleting through unique_ptr needs the full definition.
Shader::~Shader() = default;

Ref<Shader> Shader::Find(const std::string& shaderName) {
    auto& c = cache();
    // A cached shader that has been destroyed counts as absent: it is loaded again and its entry
    // replaced below.
    if (auto it = c.find(shaderName); it != c.end() && IsAlive(it->second)) return it->second;
    auto passes = LoadPasses(AssetDirectory::Resolve("shaders"), shaderName);
    if (passes.empty()) {
        Log::Error("Shader not found: " + shaderName + " (no " + shaderName + ".frag under " +
                   AssetDirectory::Resolve("shaders").string() + ")");
        return nullptr;
    }
    auto shader = std::make_shared<Shader>(shaderName, std::move(passes));
    // Without a GL context compiling waits for the first Program call. If compiling throws here,
    // the shader has not been cached yet, so the next Find starts afresh.
    if (gl::GLDevice::IsAvailable())
        for (int i = 0; i < shader->passCount(); ++i) shader->Program(i);
    c[shaderName] = shader;
    return shader;
}

void Shader::ClearCache() { cache().clear(); }

namespace {
bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Whether `source` has "uniform [precision] TYPE NAME" for this NAME.
bool SourceDeclares(const std::string& source, const std::string& uniformName) {
    std::istringstream words(source);
    std::string word;
    int sinceUniform = -1;  // words read since "uniform"; -1 outside a declaration
    while (words >> word) {
        if (word == "uniform") {
            sinceUniform = 0;
            continue;
        }
        if (sinceUniform < 0) continue;
        if (word == "lowp" || word == "mediump" || word == "highp") continue;
        // The first word counted is the type and the second the name. In "uniform mediump vec4
        // _Color;" the precision is skipped, vec4 makes 1 and "_Color;" makes 2.
        if (++sinceUniform == 2) {
            size_t end = 0;
            while (end < word.size() && IsIdentifierChar(word[end])) ++end;
            // Cuts off what clings to the name, so "_Color;" compares as _Color and "_Weights[4];"
            // as _Weights.
            if (word.substr(0, end) == uniformName) return true;
            sinceUniform = -1;
        }
    }
    return false;
}
}  // namespace

bool Shader::DeclaresUniform(const std::string& uniformName) const {
    for (const auto& p : passes_)
        if (SourceDeclares(p.vertex, uniformName) || SourceDeclares(p.fragment, uniformName)) return true;
    return false;
}

namespace {
// The defines go right after the "#version" line, and "#line 2" keeps the compiler's line numbers
// those of the file.
std::string WithDefines(const std::string& source, const std::set<std::string>& keywords) {
    if (keywords.empty()) return source;
    const size_t firstLineEnd = source.find('\n');
    if (firstLineEnd == std::string::npos) return source;
    std::string defines;
    for (const auto& keyword : keywords) defines += "#define " + keyword + "\n";
    return source.substr(0, firstLineEnd + 1) + defines + "#line 2\n" + source.substr(firstLineEnd + 1);
}
}  // namespace

// The reference holds until this variant is compiled again or the shader is destroyed; adding
// other variants does not move it, as the map owns each program through a pointer.
gl::GLProgram& Shader::Program(int pass, const std::set<std::string>& keywords) {
    if (pass < 0 || pass >= passCount())
        throw std::out_of_range("shader " + name + " has no pass " + std::to_string(pass));
    auto& variants = programs_[static_cast<size_t>(pass)];
    auto found = variants.find(keywords);  // a draw looks up without copying its keywords
    // The slot goes in empty. If compiling throws below, it stays null and the next call tries
    // again.
    if (found == variants.end()) found = variants.emplace(keywords, nullptr).first;
    auto& program = found->second;
    if (!program || !program->IsCurrent()) {
        const auto& p = passes_[static_cast<size_t>(pass)];
        program = std::make_unique<gl::GLProgram>(p.vertexName, WithDefines(p.vertex, keywords), p.fragmentName,
                                                  WithDefines(p.fragment, keywords));
    }
    return *program;
}

void Shader::OnDestroyObject() {
    // Only the compiled programs go. The per-pass slots stay, so programs_ still matches
    // passCount().
    for (auto& variants : programs_) variants.clear();
}

}  // namespace engine
