#pragma once

#include <QString>

class KvnDataSet;

// Calculated fields of the laboratory-order datasets: the order, its state and cancellation, an
// order item with its procedure, sample material and performing laboratory, an order list row
// with the patient, and a sample. Each writes the fields of the current record that the dataset
// has; missing rows and dictionary keys give empty texts.

// The test code inside a procedure code: the letters and digits after the first dot (or blank),
// or after the third letter or digit when the code has neither.
QString KodBadaniaZMKPM(const QString& code);

void OpisyZleceniaLab(KvnDataSet& dataset);
void OpisStanuZleceniaLab(KvnDataSet& dataset);
void OpisyPozycjiZleceniaLab(KvnDataSet& dataset);
void OpisyZleceniaLabPacjenta(KvnDataSet& dataset);
void OpisyProbkiLab(KvnDataSet& dataset);
