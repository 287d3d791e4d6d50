#!/usr/bin/env python3
"""Writes a Kolcan source of about 18,000 lines whose .COM nearly fills
64 KB, and the same program for NASM, for timing whole compiler runs.

    generate.py OUT.KCI OUT.ASM   -> prints the expected .COM size
"""
import random
import sys

CRLF = "\r\n"
LIMIT = 0x10000 - 0x100      # code and data above offset 100h
TARGET = LIMIT - 200         # stop just short of it
TABLE = 255                  # entries per symbol table

JUMPS = [("SKOK", "jmp near", 3), ("&SKOK", "je near", 4), ("<>SKOK", "jne near", 4),
         ("<SKOK", "jb near", 4), (">SKOK", "ja near", 4), ("<&SKOK", "jbe near", 4),
         (">&SKOK", "jae near", 4)]
FLAGS = [("I-", "cli"), ("I+", "sti"), ("D-", "cld"), ("D+", "std"), ("C-", "clc"), ("C+", "stc")]


def main():
    kci_path, asm_path = sys.argv[1], sys.argv[2]
    rnd = random.Random(64)
    kci, asm, data = [], ["bits 16", "org 100h"], []
    code = data_size = 0
    labels_declared = 0
    procedures = 0
    constants = 0

    def text(n):
        return "".join(rnd.choice("abcdefghijklmnoprstuwyz ") for _ in range(n))

    # Labels are declared in order; jumps go to the next few labels ahead,
    # so almost every jump is a forward one.
    while code + data_size < TARGET - 400:
        kind = rnd.random()
        if kind < 0.40:
            kci.append("* " + text(rnd.randint(20, 120)))
        elif kind < 0.45 and labels_declared < TABLE - 8:
            word, mnemonic, size = rnd.choice(JUMPS)
            target = min(TABLE - 1, labels_declared + rnd.randint(0, 5))
            kci.append(f"{word} :ETYKIETA{target}")
            asm.append(f"{mnemonic} ETYKIETA{target}")
            code += size
        elif kind < 0.47 and labels_declared < TABLE:
            kci.append(f":ETYKIETA{labels_declared}")
            asm.append(f"ETYKIETA{labels_declared}:")
            labels_declared += 1
        elif kind < 0.65:
            words = rnd.sample(FLAGS, 3)
            kci.append(" ".join(w for w, _ in words) + " NIC")
            asm.extend(m for _, m in words)
            asm.append("nop")
            code += 4
        elif kind < 0.80:
            values = [rnd.randint(0, 255) for _ in range(rnd.randint(2, 12))]
            kci.append("# " + ",".join(str(v) for v in values))
            asm.append("db " + ",".join(str(v) for v in values))
            code += len(values)
        elif kind < 0.81 and procedures < TABLE:
            name = f"PROC{procedures}()"
            kci += [f"PROCEDURA {name}", "NIC", f"KONIEC {name}", name]
            p = f"proc{procedures}"
            asm += [f"{p}: jmp near {p}_end", f"{p}_body: nop", "ret", f"{p}_end:", f"call {p}_body"]
            code += 3 + 1 + 1 + 3
            procedures += 1
        elif kind < 0.82 and constants < TABLE:
            literal = text(rnd.randint(150, 240)).strip() or "x"
            kci.append(f"STALA $NAPIS{constants}={literal}")
            data.append(f"db '{literal}', 0, '$'")
            data_size += len(literal) + 2
            constants += 1
        else:
            kci.append("NIC")
            asm.append("nop")
            code += 1
    while labels_declared < TABLE:
        kci.append(f":ETYKIETA{labels_declared}")
        asm.append(f"ETYKIETA{labels_declared}:")
        labels_declared += 1
    kci.append("KONIEC")
    asm += ["mov ah,4Ch", "int 21h"]
    code += 4

    with open(kci_path, "wb") as f:
        f.write(CRLF.join(kci).encode("ascii") + CRLF.encode())
    with open(asm_path, "w") as f:
        f.write("\n".join(asm + data) + "\n")
    print(code + data_size)


if __name__ == "__main__":
    main()
