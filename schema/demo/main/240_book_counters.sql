-- The demo's stays were written with their book numbers: the counters of the main book and of
-- the ward books start from the highest number each book holds, so that the next admission,
-- transfer or birth takes the number after it.

INSERT INTO NUMERYKSIAG (ROK, ZAKLAD, RODZAJ, NUMER, UTWORZYL, UTWORZONO)
SELECT ROK, ZAKLAD, 'S', MAX(NUMER), 1, CURRENT_TIMESTAMP FROM (
  SELECT ROK, ZAKLAD, NUMER FROM NUMERYRUCHUSZPITALNEGO
  UNION ALL
  SELECT ROK, ZAKLAD, NUMER FROM RUCHODDZIALOWY)
GROUP BY ROK, ZAKLAD;
