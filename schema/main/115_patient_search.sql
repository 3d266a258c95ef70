-- The first name of the look-up's words is matched in the same four forms as the surname: with
-- both indexes the engine joins the patients of the surname with those of the first name before
-- it reads a row, instead of reading every patient of the surname to test the first name.
CREATE INDEX PACJENCI_IMIE ON PACJENCI (IMIE);
CREATE INDEX PACJENCI_IMIE_UP ON PACJENCI COMPUTED BY (UPPER(IMIE));

-- The phone search of the patient look-up: every four-character piece of each patient's phone
-- (TYPDOTYCZY C), one row per place where it occurs, so that "the phone contains 4321" reads the
-- patients holding the piece "4321" by an index instead of every phone of the register. The rows
-- follow TELEFONY by its trigger; the search still tests the phones it finds, so the pieces only
-- narrow the phones to test and never decide a match.

CREATE TABLE TELEFONY_FRAGMENTY (
  FRAGMENT VARCHAR(4) NOT NULL,
  DOTYCZY INTEGER NOT NULL
);

-- The pieces of the phones already held.
INSERT INTO TELEFONY_FRAGMENTY (FRAGMENT, DOTYCZY)
  SELECT SUBSTRING(T.TELEFON FROM N.I FOR 4), T.DOTYCZY
  FROM TELEFONY T
  JOIN (SELECT 1 AS I FROM RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE UNION ALL
        SELECT 3 FROM RDB$DATABASE UNION ALL SELECT 4 FROM RDB$DATABASE UNION ALL
        SELECT 5 FROM RDB$DATABASE UNION ALL SELECT 6 FROM RDB$DATABASE UNION ALL
        SELECT 7 FROM RDB$DATABASE UNION ALL SELECT 8 FROM RDB$DATABASE UNION ALL
        SELECT 9 FROM RDB$DATABASE UNION ALL SELECT 10 FROM RDB$DATABASE UNION ALL
        SELECT 11 FROM RDB$DATABASE UNION ALL SELECT 12 FROM RDB$DATABASE UNION ALL
        SELECT 13 FROM RDB$DATABASE UNION ALL SELECT 14 FROM RDB$DATABASE UNION ALL
        SELECT 15 FROM RDB$DATABASE) N ON N.I + 3 <= CHAR_LENGTH(T.TELEFON)
  WHERE T.TYPDOTYCZY = 'C' AND T.DOTYCZY IS NOT NULL;

-- One index serves both the search (a piece) and the trigger (a piece of one patient).
CREATE INDEX TELEFONY_FRAGMENTY_FRAGMENT ON TELEFONY_FRAGMENTY (FRAGMENT, DOTYCZY);

-- A change of a phone takes the pieces of its old number away, one row per place, and adds those
-- of the new one; the rows of the patient's other phones are not written again, so two
-- workstations changing different phones of one patient meet only on a piece both phones hold.
SET TERM ^ ;
CREATE OR ALTER TRIGGER TELEFONY_FRAGMENTY_ZMIANA FOR TELEFONY
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 0
AS
DECLARE VARIABLE I INTEGER;
BEGIN
  IF (UPDATING AND OLD.TELEFON IS NOT DISTINCT FROM NEW.TELEFON AND
      OLD.DOTYCZY IS NOT DISTINCT FROM NEW.DOTYCZY AND OLD.TYPDOTYCZY IS NOT DISTINCT FROM NEW.TYPDOTYCZY) THEN
    EXIT;
  IF (NOT INSERTING AND OLD.TYPDOTYCZY = 'C' AND OLD.DOTYCZY IS NOT NULL) THEN
  BEGIN
    I = 1;
    WHILE (I + 3 <= CHAR_LENGTH(OLD.TELEFON)) DO
    BEGIN
      DELETE FROM TELEFONY_FRAGMENTY
        WHERE FRAGMENT = SUBSTRING(OLD.TELEFON FROM :I FOR 4) AND DOTYCZY = OLD.DOTYCZY
        ROWS 1;
      I = I + 1;
    END
  END
  IF (NOT DELETING AND NEW.TYPDOTYCZY = 'C' AND NEW.DOTYCZY IS NOT NULL) THEN
  BEGIN
    I = 1;
    WHILE (I + 3 <= CHAR_LENGTH(NEW.TELEFON)) DO
    BEGIN
      INSERT INTO TELEFONY_FRAGMENTY (FRAGMENT, DOTYCZY) VALUES (SUBSTRING(NEW.TELEFON FROM :I FOR 4), NEW.DOTYCZY);
      I = I + 1;
    END
  END
END^
SET TERM ; ^

GRANT SELECT, INSERT, DELETE ON TELEFONY_FRAGMENTY TO TRIGGER TELEFONY_FRAGMENTY_ZMIANA;
