# Summary of a vector.
summary_of <- function(x) {
  if (length(x) == 0) return(NULL)
  for (v in x) print(v)
  list(mean = mean(x), missing = sum(is.na(x)), ok = TRUE)
}
summary_of(c(1, NA, 3))
