#pragma once

// Coroutine tasks and frame routines, resumed once per frame in the engine's task phase.
#include "platform/tasks/completion_source.h"
#include "platform/tasks/frame_waits.h"
#include "platform/tasks/routine.h"
#include "platform/tasks/routine_runner.h"
#include "platform/tasks/task.h"
#include "platform/tasks/task_errors.h"
#include "platform/tasks/task_scheduler.h"
#include "platform/tasks/wait_condition.h"
#include "platform/tasks/when_all.h"
