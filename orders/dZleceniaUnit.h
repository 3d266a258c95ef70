#pragma once

class KvnDataSet;

// The calculated fields of an order and of the procedures of an order.

// Add the calculated fields to a dataset that is not open yet.
void DodajPolaZlecen(KvnDataSet& zlecenia);
void DodajPolaProcedurZlecenia(KvnDataSet& procedury);

// OpisTypu, wyk_NazwaZakladu, Do_OsobyNazwImie, OpisChoroby and OpisProcedury of the current order.
void ZleceniaOblicz(KvnDataSet& zlecenia);
// OpisProcedury, MKPM and Symbol of the current procedure of an order.
void ProceduryZleceniaOblicz(KvnDataSet& procedury);
