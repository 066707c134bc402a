; Writes the exchange file of road.dxf to the path in *out*: the two
; longitudinal profiles, a polyline without the product's record and the
; cross section, with the cross section giving its number to the profile it
; crosses.
(defun road-entity (layer) (ssname (ssget "X" (list (cons 8 layer))) 0))
(setq road-profiles (ssadd))
(foreach layer '("PROF_L1" "PROF_L2" "OTHER" "SECT_S1")
  (ssadd (road-entity layer) road-profiles))
(setq road-sections (ssadd (road-entity "SECT_S1") (ssadd)))
(setq *result*
  (qvwp 0 230100 nil road-profiles road-sections 2 T *out* 100.0 -250.5 "PT" 0.05
        "SLOPE" "CART_PL" "CART_PT" "Arial;arial.ttf" "Arial;arial.ttf" "ISO;isocp.shx"
        "Arial;arial.ttf" "Arial;arial.ttf" "CONTINUOUS" "DASHED" "HIDDEN"
        "" nil 0.5 1.0))
