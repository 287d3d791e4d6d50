// The INT 21h calling sequences the DOS service statements share.
#pragma once
#include <cstdint>

#include "compiler/emit.h"

namespace kc {

// The DOS functions (AH) the statements call.
enum DosFunction : uint8_t {
  dosReadKeyWithEcho = 0x01,
  dosReadKey = 0x07,
  dosPrintString = 0x09,
  dosReadLine = 0x0A,
  dosMakeDirectory = 0x39,
  dosRemoveDirectory = 0x3A,
  dosChangeDirectory = 0x3B,
  dosCreateFile = 0x3C,
  dosOpenFile = 0x3D,
  dosCloseFile = 0x3E,
  dosWriteHandle = 0x40,
  dosDeleteFile = 0x41,
  dosForceDuplicate = 0x46,
  dosRenameFile = 0x56,
};

// 8C C8 8E D8 (mov ax,cs; mov ds,ax): the data lies in the code segment.
inline void emitDataSegment() { emit({0x8C, 0xC8, 0x8E, 0xD8}); }

// B4 function CD 21 (mov ah,function; int 21h)
inline void callDos(DosFunction function) { emit({0xB4, function, 0xCD, 0x21}); }

// 8C C8 8E D8 BA lo hi B4 function CD 21: DS:DX points at data, then the call.
inline void callDosOnData(DosFunction function, uint16_t address) {
  emitDataSegment();
  emit({0xBA});
  emitWord(address);
  callDos(function);
}

}  // namespace kc
