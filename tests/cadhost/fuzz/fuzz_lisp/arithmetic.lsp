(setq a (+ 1 2.5) b (/ 7 2) c (rem 7.5 2) d (expt 2 31))
(list (fix 2.7) (float 3) (max 1 2.0) (sqrt 2) (atan 1 0) (* 2147483647 2))
(if (and (< 1 2) (/= 1 2)) (princ (rtos pi 2 4)) (princ "no"))
(rtos 17.5 4 2) (polar '(0 0 0) (/ pi 4) 2.0) (angle '(0 0) '(1 1)) (distance '(0 0) '(3 4))
