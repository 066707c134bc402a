; A closed axis of five vertices, (0 0) (10 0) (20 0) (20 10) (0 10), and at
; each vertex a star of survey points: one on the vertex at level 50 + its
; index, eight around it at 2 units every 45 degrees at level 40. Needs
; survey-points.lsp.
(entmake '((0 . "LWPOLYLINE") (100 . "AcDbEntity") (8 . "AXIS") (100 . "AcDbPolyline")
           (70 . 1) (10 0.0 0.0) (10 10.0 0.0) (10 20.0 0.0) (10 20.0 10.0) (10 0.0 10.0)))
(setq closed-axis (entlast))
(setq star-index 0)
(foreach vertex '((0.0 0.0) (10.0 0.0) (20.0 0.0) (20.0 10.0) (0.0 10.0))
  (survey-point (strcat "V" (itoa star-index)) (car vertex) (cadr vertex)
                (strcat (itoa (+ 50 star-index)) ".0") "AXIS")
  (setq ray 0)
  (repeat 8
    (survey-point (strcat "S" (itoa star-index) "-" (itoa ray))
                  (+ (car vertex) (* 2.0 (cos (* ray (/ pi 4.0)))))
                  (+ (cadr vertex) (* 2.0 (sin (* ray (/ pi 4.0)))))
                  "40.0" "GROUND")
    (setq ray (1+ ray)))
  (setq star-index (1+ star-index)))
