#pragma once

// The packed mode tables of the vehicle settings that the Honda and Yamaha
// handlebar keys step. Item 0 steps the table's index (the riding mode);
// items 1 onward step one field of the packed value of the current index
// within its limits; any other item writes the value back unchanged. The
// result goes into the settings at once, unsaved. GUI thread only.
namespace ModeTables {

// Honda CBR 2020: index 0..2; P 1..5, T 0..9, EB 1..3, W 0..3, suspension 0..5.
void cambiaMappaCbr2020(int item, bool su);
// Honda CBR 2017: index 0..4; P, T and EB (only on the user modes, index
// above 2) as above, suspension 0..5.
void cambiaMappaCbr(int item, bool su);
// Yamaha R1: index 0..3; PWR 0..3, TCS 0..9, SCS 0..3, and the EBM of the
// index 0..2.
void cambiaMappaR1(int item, bool su);

}  // namespace ModeTables
