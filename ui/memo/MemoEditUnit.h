#pragma once

class TKvnMemoEditObject;

// Loads the editor's page set from the database: with a unit key other than 0 the forms of the
// procedures of that unit, else the forms of the sets of the editor's set list. Windows call it
// from the editor's OnOdczytZestawu. Database errors reach the caller.
void WczytajZestawStron(TKvnMemoEditObject& AEdytor, int AZaklad);
