// The services of the BIOS, the mouse driver and DOS as the machine sees
// them: layers that offer their interrupts in the machine's table and hear
// of the moments of a run. The machine knows none of them by name.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>

#include "runner/machine/cpu.h"
#include "runner/machine/host.h"

namespace runner {

class Machine;

class ServiceLayer {
public:
  explicit ServiceLayer(Machine& machine);
  virtual ~ServiceLayer() = default;
  ServiceLayer(const ServiceLayer&) = delete;
  ServiceLayer& operator=(const ServiceLayer&) = delete;

  Machine& machine() { return machine_; }
  Cpu& cpu();
  Host& host();
  // A fault naming what at the CS:IP of the call being served; the service
  // returns at once after it.
  void fault(const std::string& what);
  // The fault of a function the layer's interrupt does not offer.
  void notServed(uint8_t interrupt, uint8_t function);

  // The program is loaded: the layer sets up its part of memory.
  virtual void load() {}
  // A call of one of the table's services begins.
  virtual void beginCall() {}
  // In waits and between slices: typed keys are taken in.
  virtual void keepTime() {}
  // Between slices: the screen, the event handlers.
  virtual void slice() {}
  // In a wait for a key: true when the layer entered a handler of the
  // program, after which the call is made again.
  virtual bool interruptWait() { return false; }
  // A port the layer answers.
  virtual std::optional<uint8_t> portIn(uint16_t) { return std::nullopt; }
  // The run has ended.
  virtual void runEnded() {}

protected:
  Machine& machine_;
};

// A register of the call being served.
template <typename Layer>
uint16_t reg(Layer& layer, Reg r) {
  return layer.cpu().get(r);
}

// One row of a layer's table of functions.
template <typename Layer>
struct ServiceFunction {
  uint8_t number;
  void (*serve)(Layer&);
};

// Serves the row for number of the interrupt's table; a fault when it has none.
template <typename Layer>
void serveFrom(Layer& layer, std::span<const ServiceFunction<std::type_identity_t<Layer>>> table, uint8_t interrupt,
               uint8_t number) {
  for (const auto& entry : table)
    if (entry.number == number) return entry.serve(layer);
  layer.notServed(interrupt, number);
}

}  // namespace runner
