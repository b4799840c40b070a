#pragma once

// Virtual cameras with follow and look-at targets, and the brain that lets the live one drive the real
// camera with blends.
#include "platform/virtual_camera/camera_brain.h"
#include "platform/virtual_camera/virtual_camera.h"
