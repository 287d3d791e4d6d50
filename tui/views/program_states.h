// One value of each state type a layer keeps per program, made on first use
// and destroyed with the store. Keyed by type, so the host can hold the
// states of layers above it without knowing their types.
#pragma once
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace tui {

class ProgramStates {
public:
    // The store's State, value-initialised the first time it is asked for.
    template <class State>
    State& get() {
        std::unique_ptr<SlotBase>& slot = slots_[std::type_index(typeid(State))];
        if (!slot) slot = std::make_unique<Slot<State>>();
        return static_cast<Slot<State>&>(*slot).value;
    }

private:
    struct SlotBase {
        virtual ~SlotBase() = default;
    };
    template <class State>
    struct Slot : SlotBase {
        State value{};
    };
    std::unordered_map<std::type_index, std::unique_ptr<SlotBase>> slots_;
};

}  // namespace tui
