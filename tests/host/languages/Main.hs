-- The program.
module Main where

import Data.List (sort)

data Shape = Circle Double | Square Double deriving (Show)

area :: Shape -> Double
area (Circle r) = pi * r * r
area (Square s) = s * s

main :: IO ()
main = mapM_ (print . area) [Circle 1, Square 2]
