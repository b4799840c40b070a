#pragma once

// Cameras, meshes, materials, the light, particles, the animator and the render pipeline with its
// backends (OpenGL in rendering/gl, null headless).
#include "platform/rendering/animator.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/frame_description.h"
#include "platform/rendering/light.h"
#include "platform/rendering/material.h"
#include "platform/rendering/mesh.h"
#include "platform/rendering/mesh_primitives.h"
#include "platform/rendering/mesh_renderer.h"
#include "platform/rendering/particle_system.h"
#include "platform/rendering/render_backend.h"
#include "platform/rendering/render_passes.h"
#include "platform/rendering/render_pipeline.h"
#include "platform/rendering/render_pipeline_settings.h"
#include "platform/rendering/render_texture.h"
