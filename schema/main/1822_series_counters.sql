-- The counters of the numbered series are protected: the numbering service steps and sets them
-- through these two procedures, which keep a counter inside the range of the numbered columns
-- (INTEGER), so that no counter can be pushed to where the next number overflows for every
-- workstation.

CREATE OR ALTER EXCEPTION E_NUMER_SERII_ZAKRES
  'Licznik serii numerów musi mieścić się w zakresie numerów (od 0 do 2147483647)';

SET TERM ^ ;
-- Steps the series' counter by one, which locks its row until the caller's transaction ends, and
-- makes the row when the series has none. BYLO is the counter before the step (0 for a new row),
-- ISTNIAL whether the row was there. A counter at the top of the range is not stepped: the number
-- after it could not be stored.
CREATE OR ALTER PROCEDURE KROK_SERII (SERIA VARCHAR(60))
RETURNS (BYLO BIGINT, ISTNIAL SMALLINT)
AS
BEGIN
  IF (TRIM(COALESCE(SERIA, '')) = '') THEN
    EXCEPTION E_NUMER_SERII_ZAKRES;
  BYLO = NULL;
  UPDATE NUMERY_SERII SET LICZNIK = COALESCE(LICZNIK, 0) + IIF(COALESCE(LICZNIK, 0) < 2147483647, 1, 0)
    WHERE SERIA = :SERIA
    RETURNING COALESCE(OLD.LICZNIK, 0) INTO :BYLO;
  IF (BYLO IS NULL) THEN
  BEGIN
    INSERT INTO NUMERY_SERII (SERIA, LICZNIK) VALUES (:SERIA, 1);
    BYLO = 0;
    ISTNIAL = 0;
  END
  ELSE
    ISTNIAL = 1;
  IF (BYLO >= 2147483647) THEN
    EXCEPTION E_NUMER_SERII_ZAKRES;
END^

-- Sets the counter of a series the caller has stepped (a typed number, the largest number stored).
CREATE OR ALTER PROCEDURE USTAW_LICZNIK_SERII (SERIA VARCHAR(60), LICZNIK BIGINT)
AS
BEGIN
  IF (LICZNIK IS NULL OR LICZNIK < 0 OR LICZNIK > 2147483647) THEN
    EXCEPTION E_NUMER_SERII_ZAKRES;
  UPDATE NUMERY_SERII SET LICZNIK = :LICZNIK WHERE SERIA = :SERIA;
END^
SET TERM ; ^

GRANT SELECT, INSERT, UPDATE ON NUMERY_SERII TO PROCEDURE KROK_SERII;
GRANT SELECT, UPDATE ON NUMERY_SERII TO PROCEDURE USTAW_LICZNIK_SERII;
