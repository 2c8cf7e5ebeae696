#pragma once

// The settings a run is made with, handed to the calculation whole (the
// reading day apart: each run is given its own). Each member is fed by the
// row of the settings list that names it; the figures keep the value their
// run was made with, for the headings that depend on it.
struct AjustesCalculo {
    // Shift time booked per employee; otherwise per sector.
    bool porFuncionario = false;
    // A full run covers the calendar month up to the reading day instead of
    // the 31 days ending on it.
    bool periodoMes = false;
    // The unit labels read beside the other sources, on a connection of
    // their own.
    bool consultasParalelas = false;
    // The production and label statements sent whole, sub-selects and all.
    bool consultasOriginais = false;

    bool operator==(const AjustesCalculo&) const = default;
};
