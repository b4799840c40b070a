#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace rt {

class Mesh;

// Device copies of meshes, keyed by the Mesh's address and checked against its version (and its
// sizes and storage, since a freed mesh's address can be reused by a new one). A mesh is uploaded
// again only when it changed; copies not drawn for a while are freed. Once every mesh drawn is warm,
// Get allocates nothing.
class GlMeshCache {
public:
    struct Entry {
        GLuint vao = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indexCount = 0;
        unsigned version = 0;
        int vertexCount = 0;
        const void* storage = nullptr;
        std::uint64_t lastUsedFrame = 0;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The mesh's device copy, uploaded first if needed. Null for an empty mesh.
    const Entry* Get(const Mesh& mesh);
    // Advances the frame counter and frees copies unused for kEvictAfterFrames frames.
    void EndFrame();

    static constexpr std::uint64_t kEvictAfterFrames = 300;

private:
    void Upload(const Mesh& mesh, Entry& entry);
    static void Free(Entry& entry);

    std::unordered_map<const Mesh*, Entry> entries_;
    std::vector<float> scratch_;  // interleaved position + normal, reused between uploads
    std::uint64_t frame_ = 1;
};

}  // namespace rt
