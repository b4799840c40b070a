/*
 * Compares and invokes event handlers that hold either an object with one of its methods or a
 * plain function. Handlers are equal when they would call the same thing, and all absent ones are
 * equal to each other. The bound functions append to a global log, which shows which target and
 * which override a call reached. Handlers are invoked directly, with no event manager involved.
 */
#include "platform/framework/event_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/game_event_args.h"

namespace {

class Args : public rt::GameEventArgs {
public:
    int Id() const override { return 1; }
    void Clear() override {}
};

std::vector<std::string> calls;

struct Base {
    explicit Base(std::string n = "") : name(std::move(n)) {}
    std::string name;
    void OnA(void*, rt::GameEventArgs&) { calls.push_back(name + ".A"); }
    void OnB(void*, rt::GameEventArgs&) { calls.push_back(name + ".B"); }
    void OnConst(void*, rt::GameEventArgs&) const { calls.push_back(name + ".Const"); }
    virtual void OnVirtual(void*, rt::GameEventArgs&) { calls.push_back(name + ".Base"); }
    virtual ~Base() = default;
};

struct Padding {
    virtual ~Padding() = default;
    // Together with the virtual destructor this gives the first base a size, so the Base part of a
    // Derived lies at another address than the object itself.
    int filler = 0;
};

// Base is not the first base, so binding through Derived must adjust the target pointer.
struct Derived : Padding, Base {
    void OnVirtual(void*, rt::GameEventArgs&) override { calls.push_back(name + ".Derived"); }
};

// Globals, because the lambda that fills them must convert to a plain function pointer and so
// cannot capture locals.
void* seenSender = nullptr;
rt::GameEventArgs* seenArgs = nullptr;

void FreeOne(void*, rt::GameEventArgs&) {
    calls.push_back("free1");
}
void FreeTwo(void*, rt::GameEventArgs&) {
    calls.push_back("free2");
}

using rt::EventHandler;

TEST(EventHandlerTest, EqualityIsTargetAndMethodOrTheFunction) {
    Base x("x");
    Base y("y");
    Derived d;
    struct Case {
        const char* name;
        EventHandler a;
        EventHandler b;
        bool equal;
    };
    // In the derived and base case the two pointers differ in address although they name one
    // object, so they match only if the target is converted to Base before it is compared. Binding
    // a null target or a null function gives the same absent handler as the default constructor.
    const Case cases[] = {
        {"same target and method", EventHandler::Bind(&x, &Base::OnA), EventHandler::Bind(&x, &Base::OnA),
         true},
        {"same target, other method", EventHandler::Bind(&x, &Base::OnA), EventHandler::Bind(&x, &Base::OnB),
         false},
        {"other target, same method", EventHandler::Bind(&x, &Base::OnA), EventHandler::Bind(&y, &Base::OnA),
         false},
        {"const method", EventHandler::Bind(&x, &Base::OnConst), EventHandler::Bind(&x, &Base::OnConst),
         true},
        {"derived and base pointer to one object", EventHandler::Bind(&d, &Base::OnA),
         EventHandler::Bind(static_cast<Base*>(&d), &Base::OnA), true},
        {"same function", EventHandler(&FreeOne), EventHandler(&FreeOne), true},
        {"other function", EventHandler(&FreeOne), EventHandler(&FreeTwo), false},
        {"function and member", EventHandler(&FreeOne), EventHandler::Bind(&x, &Base::OnA), false},
        {"absent and absent", EventHandler(), EventHandler(), true},
        {"absent and function", EventHandler(), EventHandler(&FreeOne), false},
        {"null target is absent", EventHandler::Bind(static_cast<Base*>(nullptr), &Base::OnA), EventHandler(),
         true},
        {"null function is absent", EventHandler(static_cast<EventHandler::Function>(nullptr)),
         EventHandler(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        // Checked both ways round, since comparing a member handler with a function could go wrong
        // in one direction only.
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}

TEST(EventHandlerTest, CallsReachTheBoundTargetWithSenderAndArgs) {
    calls.clear();
    Base x("x");
    Derived d;
    d.name = "d";
    Args args;
    int sender = 0;
    // Reset so that the final checks can pass only if the lambda has run.
    seenSender = nullptr;
    seenArgs = nullptr;

    EventHandler::Bind(&x, &Base::OnB)(&sender, args);
    EventHandler::Bind(&x, &Base::OnConst)(&sender, args);
    // Without the pointer adjustment the method would look for `name` at the wrong place in the
    // object.
    EventHandler::Bind(&d, &Base::OnA)(&sender, args);
    EventHandler::Bind(&d, &Base::OnVirtual)(&sender, args);  // virtual call reaches the override
    EventHandler{&FreeOne}(&sender, args);
    EventHandler{+[](void* s, rt::GameEventArgs& e) {
        seenSender = s;
        seenArgs = &e;
    }}(&sender, args);

    // Five entries for six calls: the lambda records its arguments instead of logging.
    EXPECT_EQ(calls, (std::vector<std::string>{"x.B", "x.Const", "d.A", "d.Derived", "free1"}));
    EXPECT_EQ(seenSender, &sender);
    EXPECT_EQ(seenArgs, &args);
}

}  // namespace
