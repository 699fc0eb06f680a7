! Computes an area.
program area
  implicit none
  real :: r
  r = 2.0
  if (r > 0.0) then
    print *, 3.14159 * r * r
  end if
end program area
