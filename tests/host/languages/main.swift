// The program.
import Foundation

struct Point { var x: Int; let y: Int }

func describe(_ p: Point) -> String {
    guard p.x >= 0 else { return "negative" }
    return "(\(p.x), \(p.y))"
}
let p = Point(x: 1, y: 2)
if true { print(describe(p)) }
