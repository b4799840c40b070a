/*
 * Keeps one vertex array, vertex buffer and index buffer per drawn mesh. Get compares the cached
 * entry with the mesh and calls Upload when they differ, and EndFrame moves the clock that Get
 * stamps on entries and sweeps out the old ones. All of it, the destructor included, issues GL
 * calls, so the context that made the objects has to be current.
 */
#include "platform/rendering/gl/gl_mesh_cache.h"

#include "platform/rendering/mesh.h"

namespace rt {

GlMeshCache::~GlMeshCache() {
    for (auto& [mesh, entry] : entries_) Free(entry);
}

// The pointer stays valid while other meshes are added, since unordered_map nodes do not move, but
// EndFrame may free the entry behind it.
const GlMeshCache::Entry* GlMeshCache::Get(const Mesh& mesh) {
    if (mesh.vertices().empty() || mesh.triangles().empty()) return nullptr;
    Entry& entry = entries_[&mesh];
    if (entry.vao == 0 || entry.version != mesh.version() || entry.vertexCount != mesh.data().vertexCount() ||
        entry.storage != mesh.vertices().data() ||
        entry.indexCount != static_cast<GLsizei>(mesh.triangles().size())) {
        Upload(mesh, entry);
    }
    entry.lastUsedFrame = frame_;
    return &entry;
}

void GlMeshCache::Upload(const Mesh& mesh, Entry& entry) {
    const auto& positions = mesh.vertices();
    const auto& normals = mesh.normals();
    // Normals count only if there is one per vertex; otherwise each vertex gets straight up, so
    // the six-float layout holds either way.
    bool hasNormals = normals.size() == positions.size();
    scratch_.resize(positions.size() * 6);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        float* v = &scratch_[i * 6];
        v[0] = positions[i].x;
        v[1] = positions[i].y;
        v[2] = positions[i].z;
        Vector3 n = hasNormals ? normals[i] : Vector3(0, 1, 0);
        v[3] = n.x;
        v[4] = n.y;
        v[5] = n.z;
    }
    if (entry.vao == 0) {
        glGenVertexArrays(1, &entry.vao);
        glGenBuffers(1, &entry.vertexBuffer);
        glGenBuffers(1, &entry.indexBuffer);
        glBindVertexArray(entry.vao);
        glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
    } else {
        // The index buffer binding is part of the vertex array's state and returns with it;
        // GL_ARRAY_BUFFER is not, so it is bound by hand.
        glBindVertexArray(entry.vao);
        glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_STATIC_DRAW);
    const auto& indices = mesh.triangles();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    entry.indexCount = static_cast<GLsizei>(indices.size());
    entry.version = mesh.version();
    entry.vertexCount = mesh.data().vertexCount();
    entry.storage = positions.data();
}

void GlMeshCache::EndFrame() {
    ++frame_;
    // The sweep runs on every 60th frame only, so eviction can come late: a mesh last used at
    // frame 10 survives the sweep at 300 (290 frames old) and goes at 360.
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsedFrame > kEvictAfterFrames) {
            Free(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlMeshCache::Free(Entry& entry) {
    if (entry.vao == 0) return;
    glDeleteVertexArrays(1, &entry.vao);
    glDeleteBuffers(1, &entry.vertexBuffer);
    glDeleteBuffers(1, &entry.indexBuffer);
    entry = Entry{};
}

}  // namespace rt
