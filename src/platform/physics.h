#pragma once

// Rigid bodies, colliders, layers, ray and overlap queries and contact reports, over Bullet.
#include "platform/physics/bounds.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_layers.h"
#include "platform/physics/physics_queries.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/raycast_batch.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigidbody.h"
